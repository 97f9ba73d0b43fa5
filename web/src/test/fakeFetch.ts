// A stand-in for the network in unit tests: a handler answers each request, or the
// connection "fails" (fetch rejects) like a stopped server or an unplugged cable.
import { vi } from 'vitest';

export interface SeenRequest {
  url: string;
  method: string;
  headers: Headers;
  body: BodyInit | null | undefined;
  signal: AbortSignal | null | undefined;
}

export type Handler = (request: SeenRequest) => Response | Promise<Response>;

export interface FakeNetwork {
  requests: SeenRequest[];
  /** Every request from now on fails without an answer. */
  goOffline(): void;
  goOnline(handler?: Handler): void;
}

export function json(value: unknown, status = 200): Response {
  return new Response(JSON.stringify(value), {
    status,
    headers: { 'Content-Type': 'application/json' },
  });
}

/** An answer that never comes: the request hangs until it is aborted. */
export function hang(request: SeenRequest): Promise<Response> {
  return new Promise((_resolve, reject) => {
    request.signal?.addEventListener('abort', () => reject(request.signal?.reason));
  });
}

export function installFakeFetch(handler: Handler): FakeNetwork {
  let current: Handler | null = handler;
  const requests: SeenRequest[] = [];
  vi.stubGlobal(
    'fetch',
    vi.fn(async (input: RequestInfo | URL, init: RequestInit = {}) => {
      const request: SeenRequest = {
        url: String(input),
        method: (init.method ?? 'GET').toUpperCase(),
        headers: new Headers(init.headers),
        body: init.body,
        signal: init.signal,
      };
      requests.push(request);
      if (init.signal?.aborted) throw init.signal.reason;
      if (!current) throw new TypeError('Failed to fetch');
      return current(request);
    }),
  );
  return {
    requests,
    goOffline: () => {
      current = null;
    },
    goOnline: (next) => {
      current = next ?? handler;
    },
  };
}
