// The offline store as the client sees it: everything keyed by the current account's scope.
import { cacheKey, currentScope } from '../scope';
import {
  countMutations,
  enqueueMutation,
  listMutations,
  readResponse,
  writeResponse,
  type Mutation,
} from './db';
import { overlay } from './overlay';
import { taskLeavingSummary, withoutTasks } from './summary';

export const DASHBOARD_PATH = '/api/dashboard';

export async function cachedAnswer(path: string): Promise<{ found: boolean; value: unknown }> {
  const scope = currentScope();
  const record = await readResponse(cacheKey(scope, path));
  if (!record) return { found: false, value: undefined };
  return { found: true, value: overlay(path, record.value, await listMutations(scope)) };
}

export async function storeAnswer(path: string, value: unknown): Promise<void> {
  await writeResponse(cacheKey(currentScope(), path), value);
}

/** The current account's queued writes, oldest first. */
export function queuedWrites(): Promise<Mutation[]> {
  return listMutations(currentScope());
}

export async function queueWrite(path: string, method: string, body: string | null): Promise<void> {
  const mutation: Omit<Mutation, 'id'> = {
    scope: currentScope(),
    path,
    method: method.toUpperCase(),
    body,
    createdAt: Date.now(),
  };
  await enqueueMutation(mutation);
}

export async function queuedCount(): Promise<number> {
  return countMutations(currentScope());
}

/** Takes a task that a write deleted or completed out of the cached summary. */
export async function pruneSummary(
  method: string,
  path: string,
  body: string | null,
): Promise<void> {
  const id = taskLeavingSummary(method, path, body);
  if (id === null) return;
  const key = cacheKey(currentScope(), DASHBOARD_PATH);
  const record = await readResponse(key);
  if (record) await writeResponse(key, withoutTasks(record.value, [id]));
}
