// The offline store as the client sees it: everything keyed by the current account's scope.
import { cacheKey, currentScope } from '../scope';
import {
  countMutations,
  enqueueMutation,
  listMutations,
  mutationsVersion,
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

/**
 * Reads the queue now for an answer still on its way, so the answer need not wait for the
 * database once it arrives. The returned call gives the queue as it stands then: the early
 * read, or a fresh one when this page queued or sent a write in the meantime.
 */
export function queuedWritesAhead(): () => Promise<Mutation[]> {
  const version = mutationsVersion();
  const early = queuedWrites();
  early.catch(() => {});
  return () => (mutationsVersion() === version ? early : queuedWrites());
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
