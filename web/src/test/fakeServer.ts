// A stand-in for the network in unit tests. Either a handler answers each request, or a table
// answers by method and path; every request is recorded, and the connection can "fail" (fetch
// rejects) like a stopped server or an unplugged cable.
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

export type Answer = unknown | ((request: Request) => Response | Promise<Response>);

export interface FakeServer extends Omit<FakeNetwork, 'requests'> {
  /** What the page sent, as requests whose bodies can be read back. */
  requests: Request[];
  on: (route: string, answer: Answer) => void;
}

function asRequest(seen: SeenRequest): Request {
  const hasBody = seen.method !== 'GET' && seen.method !== 'HEAD';
  return new Request(new URL(seen.url, location.href), {
    method: seen.method,
    headers: seen.headers,
    body: hasBody ? seen.body : undefined,
    signal: seen.signal ?? undefined,
  });
}

/**
 * Routes are "METHOD /path" (query included when the test cares), else "/path" for GET.
 * A path the table lacks answers 404 the way the server does.
 */
export function fakeServer(routes: Record<string, Answer> = {}): FakeServer {
  const table = new Map(Object.entries(routes));
  const requests: Request[] = [];
  const network = installFakeFetch(async (seen) => {
    const request = asRequest(seen);
    requests.push(request.clone());
    const url = new URL(request.url);
    const withQuery = `${request.method} ${url.pathname}${url.search}`;
    const plain = `${request.method} ${url.pathname}`;
    const key = [withQuery, plain, `${url.pathname}${url.search}`, url.pathname].find(
      (candidate) =>
        table.has(candidate) && (candidate.startsWith('/') ? request.method === 'GET' : true),
    );
    if (key === undefined) return json({ detail: 'Not Found' }, 404);
    const answer = table.get(key);
    if (typeof answer === 'function') return answer(request);
    return answer instanceof Response ? answer.clone() : json(answer);
  });
  return {
    requests,
    on: (route, answer) => table.set(route, answer),
    goOffline: network.goOffline,
    goOnline: network.goOnline,
  };
}
