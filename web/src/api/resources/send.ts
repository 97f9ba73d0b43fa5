// Writes to the server with a JSON body. What callJson answers is passed on: the server's
// answer, undefined for 204, or {queued: true} for a write kept in the offline queue.
import { callJson } from '../client';

export type Method = 'POST' | 'PUT' | 'PATCH' | 'DELETE';

export function sendJson<T = unknown>(
  method: Method,
  path: string,
  body?: unknown,
  signal?: AbortSignal,
): Promise<T> {
  return callJson<T>(path, {
    method,
    body: body === undefined ? undefined : JSON.stringify(body),
    signal,
  });
}

export const enc = encodeURIComponent;
