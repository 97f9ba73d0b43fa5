// A stand-in for the server in component tests: answers fetch by method and path and records
// every request, so a test states what the server says and checks what the page sent.
import { vi } from 'vitest';

export type Answer = unknown | ((request: Request) => Response | Promise<Response>);

export interface FakeServer {
  requests: Request[];
  on: (route: string, answer: Answer) => void;
}

export function json(body: unknown, status = 200): Response {
  return new Response(JSON.stringify(body), {
    status,
    headers: { 'Content-Type': 'application/json' },
  });
}

/** Routes are "METHOD /path" (query included when the test cares), else "/path" for GET. */
export function fakeServer(routes: Record<string, Answer> = {}): FakeServer {
  const table = new Map(Object.entries(routes));
  const requests: Request[] = [];
  vi.stubGlobal(
    'fetch',
    vi.fn(async (input: RequestInfo | URL, init?: RequestInit) => {
      const request = new Request(input, init);
      requests.push(request);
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
    }),
  );
  return { requests, on: (route, answer) => table.set(route, answer) };
}

/** Pretends the page runs in the desktop program (or the phone shell with a phone agent). */
export function fakeShell(kind: 'desktop' | 'phone', commands: Record<string, unknown> = {}) {
  const invoke = vi.fn(async (name: string) => {
    if (name in commands) return commands[name];
    throw new Error(`unknown command ${name}`);
  });
  window.__MORVESSA__ = { invoke, listen: () => () => {} };
  if (kind === 'phone') {
    vi.spyOn(navigator, 'userAgent', 'get').mockReturnValue(
      'Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X) AppleWebKit/605.1.15',
    );
  }
  return invoke;
}

export function leaveShell() {
  delete window.__MORVESSA__;
}
