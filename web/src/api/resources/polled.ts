// Reads that a page repeats every few seconds. The client hands back the very object it parsed
// last time when the answer's text has not changed, so each read is remembered per answer object
// and an unchanged poll costs neither a parse nor a read of its records.
import { callJson } from '../client';

/** How a read may be cut short: the caller's signal, and a time-out of its own. */
export interface ReadOptions {
  signal?: AbortSignal;
  timeoutMs?: number;
}

/** `read`, remembered per answer object: an unchanged answer is read only once. */
function readOnce<T>(read: (answer: unknown) => T): (answer: unknown) => T {
  const known = new WeakMap<object, T>();
  return (answer) => {
    if (typeof answer !== 'object' || answer === null) return read(answer);
    const seen = known.get(answer);
    if (seen !== undefined) return seen;
    const value = read(answer);
    known.set(answer, value);
    return value;
  };
}

/** A polled GET of `path` read by `read`: an unchanged answer gives back the same value. */
export function polledRead<T>(
  read: (answer: unknown) => T,
): (path: string, options?: ReadOptions) => Promise<T> {
  const readAnswer = readOnce(read);
  return async (path, options = {}) =>
    readAnswer(
      await callJson<unknown>(path, { cache: 'no-store', reuseUnchanged: true, ...options }),
    );
}
