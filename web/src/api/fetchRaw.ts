// One HTTP request to the server with the shared headers, time-outs and failure rules.
import { getLanguage } from '@/i18n/language';
import { inShell } from '@/env/shell';
import { isPhoneShell } from '@/env/setting';
import {
  effectiveAddress,
  getSavedAddress,
  pageLoadedOverHttp,
  setSavedAddress,
} from '@/env/address';
import { isTimeout, timeoutError } from './errors';
import { reloadAt } from './navigation';
import { noConnectionError } from './noConnection';
import { recoverReachability } from './recovery';
import { clearToken, getToken } from '@/env/session';

export const LOGIN_PATH = '/api/auth/login';
const PHONE_GET_TIMEOUT_MS = 20_000;

export interface RequestOptions extends RequestInit {
  /** Abort the request after this many milliseconds with a time-out error. */
  timeoutMs?: number;
}

export function requestHeaders(init: HeadersInit | undefined, body: unknown): Headers {
  const headers = new Headers(init);
  const key = getToken();
  if (key) headers.set('Authorization', `Bearer ${key}`);
  headers.set('Accept-Language', getLanguage());
  const hasBody = body !== undefined && body !== null;
  if (hasBody && !(body instanceof FormData) && !headers.has('Content-Type')) {
    headers.set('Content-Type', 'application/json');
  }
  return headers;
}

function methodOf(options: RequestInit): string {
  return (options.method ?? 'GET').toUpperCase();
}

/** Resolves when the signal aborts, so that waiting on recovery stays bounded by the request. */
function untilAborted(signal: AbortSignal): Promise<false> {
  return new Promise((resolve) => {
    if (signal.aborted) resolve(false);
    else signal.addEventListener('abort', () => resolve(false), { once: true });
  });
}

/**
 * Whether an answer from the page's own origin comes from the assistant server. A gateway
 * error or a static host's page means nothing there serves the API, and the saved address
 * must not be given up for it.
 */
function servesTheApi(response: Response): boolean {
  if (response.ok) return true;
  const json = (response.headers.get('Content-Type') ?? '').includes('json');
  return json && response.status < 500;
}

// The time-out and the tie to the caller's signal go on while an answer's body is read; a
// caller that reads it to the end hands them back here.
const reading = new WeakMap<Response, () => void>();

/**
 * Ends the time-out of an answer whose body has been read, and lets go of the caller's signal.
 * Pages that poll pass one signal to every round: without this each request would leave a
 * listener on it, and a timer that fires long after the answer came.
 */
export function doneReading(response: Response): void {
  reading.get(response)?.();
  reading.delete(response);
}

export async function fetchRaw(path: string, options: RequestOptions = {}): Promise<Response> {
  const { timeoutMs, signal: callerSignal, ...init } = options;
  const method = methodOf(init);
  const phone = isPhoneShell();
  let timeout = timeoutMs;
  if (
    timeout === undefined &&
    phone &&
    method === 'GET' &&
    !callerSignal &&
    !/\/attachments?(\/|\?|$)/.test(path)
  ) {
    timeout = PHONE_GET_TIMEOUT_MS;
  }

  const controller = new AbortController();
  const onCallerAbort = () => controller.abort(callerSignal?.reason);
  if (callerSignal) {
    if (callerSignal.aborted) controller.abort(callerSignal.reason);
    else callerSignal.addEventListener('abort', onCallerAbort, { once: true });
  }
  const timer =
    timeout === undefined ? undefined : setTimeout(() => controller.abort(timeoutError()), timeout);
  const release = () => {
    clearTimeout(timer);
    callerSignal?.removeEventListener('abort', onCallerAbort);
  };

  const send = (base: string) =>
    fetch(`${base}${path}`, {
      ...init,
      method,
      headers: requestHeaders(init.headers, init.body),
      signal: controller.signal,
    });

  let response: Response;
  try {
    response = await send(effectiveAddress());
  } catch (error) {
    response = await recover(error);
  }
  if (response.status === 401 && !path.startsWith(LOGIN_PATH)) {
    release();
    clearToken();
    reloadAt('/login');
  }
  reading.set(response, release);
  return response;

  function abandon(error: unknown): never {
    release();
    const reason: unknown = controller.signal.reason;
    if (phone && isTimeout(reason)) void recoverReachability();
    throw reason ?? error;
  }

  async function recover(error: unknown): Promise<Response> {
    if (controller.signal.aborted) abandon(error);
    if (phone) {
      if (method === 'GET') {
        const recovered = await Promise.race([
          recoverReachability(),
          untilAborted(controller.signal),
        ]);
        if (recovered && !controller.signal.aborted) {
          try {
            return await send(effectiveAddress());
          } catch {
            // Recovery found a server but the request still failed; report it as unreachable.
          }
        }
      } else {
        void recoverReachability();
      }
    } else if (getSavedAddress() !== null && !inShell() && pageLoadedOverHttp()) {
      try {
        const answer = await send('');
        if (servesTheApi(answer)) {
          setSavedAddress('');
          return answer;
        }
      } catch {
        // The page's own origin does not answer either; report the chosen server.
      }
    }
    if (controller.signal.aborted) abandon(error);
    release();
    throw noConnectionError();
  }
}
