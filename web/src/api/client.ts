// callJson: the call every page uses. Reads of a few paths are cached for offline use and
// answered from the cache when the server cannot be reached; a fixed set of small writes is
// queued instead of failing and replayed when the server answers again.
import { ApiError, errorText, isAbort, isClientError, isUnreachable } from './errors';
import { doneReading, fetchRaw, type RequestOptions } from './fetchRaw';
import { fireOffline } from './offline/events';
import { overlay } from './offline/overlay';
import { isCacheable, isQueueable } from './offline/paths';
import { replayQueue } from './offline/replay';
import {
  cachedAnswer,
  pruneSummary,
  queuedCount,
  queuedWritesAhead,
  queueWrite,
  storeAnswer,
} from './offline/store';
import { t } from '@/i18n/translate';

export interface Queued {
  queued: true;
}

export function isQueued(value: unknown): value is Queued {
  return typeof value === 'object' && value !== null && (value as Queued).queued === true;
}

async function countOrZero(): Promise<number> {
  try {
    return await queuedCount();
  } catch {
    return 0;
  }
}

// One read of the queue per answer: pages that poll send several calls every few seconds, and
// with nothing queued a replay would only read the queue again and repeat the event.
async function announceOnline(): Promise<void> {
  const queued = await queuedCount().catch(() => 0);
  fireOffline({ offline: false, queued });
  if (queued > 0) void replayQueue();
}

export interface CallOptions extends RequestOptions {
  /**
   * For a read sent again and again (a poll) outside the offline cache: an answer whose body is
   * the text of the last one gives back the very value parsed then, so neither the parse nor the
   * caller's reading of it is repeated. The caller must not change that value.
   */
  reuseUnchanged?: boolean;
}

// The last body of each read that reuses unchanged answers, and the value parsed from it.
const lastBodies = new Map<string, { text: string; value: unknown }>();

async function readJson(response: Response, reuseKey: string | null): Promise<unknown> {
  const text = await response.text();
  const last = reuseKey === null ? undefined : lastBodies.get(reuseKey);
  if (last?.text === text) return last.value;
  let value: unknown;
  try {
    value = text.trim() === '' ? undefined : JSON.parse(text);
  } catch {
    throw new ApiError(t('Сервер прислал ответ, который не удалось прочитать'), response.status);
  }
  if (reuseKey !== null) lastBodies.set(reuseKey, { text, value });
  return value;
}

/** The cached answer overlaid with queued writes, announcing offline; undefined when none. */
async function fromCache(path: string): Promise<{ found: boolean; value: unknown }> {
  const cached = await cachedAnswer(path);
  if (cached.found) fireOffline({ offline: true, queued: await countOrZero() });
  return cached;
}

/**
 * Sends a request and returns its parsed JSON answer, undefined for 204, or {queued: true}
 * when a queueable write could not reach the server and waits in the offline queue.
 * Raises ApiError with the server's text (and status) otherwise.
 */
export async function callJson<T = unknown>(path: string, options: CallOptions = {}): Promise<T> {
  const { reuseUnchanged = false, ...request } = options;
  const method = (request.method ?? 'GET').toUpperCase();
  const cacheable = isCacheable(method, path);
  const isWrite = method !== 'GET';
  const body = request.body;
  const queuedWrites = cacheable ? queuedWritesAhead() : null;
  try {
    const response = await fetchRaw(path, request);
    try {
      return await answered(response);
    } finally {
      doneReading(response);
    }
  } catch (error) {
    return await failed(error);
  }

  async function answered(response: Response): Promise<T> {
    if (!response.ok) {
      if (cacheable && response.status >= 500) {
        const cached = await fromCache(path).catch(() => ({ found: false, value: undefined }));
        if (cached.found) return cached.value as T;
      }
      throw new ApiError(await errorText(response), response.status);
    }
    if (response.status === 204) {
      if (isWrite) await pruneSummary(method, path, textBody(body)).catch(() => {});
      await announceOnline();
      return undefined as T;
    }
    const value = await readJson(response, reuseUnchanged && !isWrite && !cacheable ? path : null);
    if (queuedWrites) {
      // The page needs the answer, not the stored copy: the write goes on behind it. Later
      // reads and writes of the same key open their transactions after this one, so the
      // database still applies them in order.
      void storeAnswer(path, value).catch(() => {});
      const queued = await queuedWrites().catch(() => []);
      fireOffline({ offline: false, queued: queued.length });
      // With nothing queued a replay would only read the queue again and repeat this event.
      if (queued.length > 0) void replayQueue();
      return overlay(path, value, queued) as T;
    }
    if (isWrite) await pruneSummary(method, path, textBody(body)).catch(() => {});
    await announceOnline();
    return value as T;
  }

  async function failed(error: unknown): Promise<T> {
    if (isClientError(error)) throw error;
    // No answer at all, on any path: the banner must not wait for the next cached read (the
    // sidebar's job poll notices within seconds, a cached list only at its next refresh).
    if (isUnreachable(error)) fireOffline({ offline: true, queued: await countOrZero() });
    // A caller that gave up (a page left, a search superseded) says nothing about the network.
    if (cacheable && !isAbort(error)) {
      let cached: { found: boolean; value: unknown };
      try {
        cached = await fromCache(path);
      } catch {
        throw error;
      }
      if (cached.found) return cached.value as T;
    }
    if (
      isQueueable(method, path) &&
      (body === undefined || body === null || typeof body === 'string')
    ) {
      try {
        const text = textBody(body);
        await queueWrite(path, method, text);
        await pruneSummary(method, path, text).catch(() => {});
        fireOffline({ offline: true, queued: await queuedCount() });
      } catch {
        throw error;
      }
      return { queued: true } as T;
    }
    throw error;
  }
}

function textBody(body: BodyInit | null | undefined): string | null {
  return typeof body === 'string' ? body : null;
}
