// Starts a sample server on a free loopback port for one test file, with a
// clock the tests can move.
import { after, before } from 'node:test';
import { startServer } from '../app.mjs';

export const KEY = 'test-key-0123456789abcdef';

export function useServer() {
  const ctx = { now: Date.now() };
  let running;
  before(async () => {
    running = await startServer({ port: 0, key: KEY, clock: () => ctx.now });
    ctx.url = running.url;
    ctx.state = running.state;
  });
  after(() => running.close());

  // One call: JSON in, {status, body, headers} out.
  ctx.api = async (path, { method = 'GET', body, token = KEY, headers = {}, form } = {}) => {
    const init = { method, headers: { ...headers } };
    if (token) init.headers.Authorization = `Bearer ${token}`;
    if (form) init.body = form;
    else if (body !== undefined) {
      init.body = typeof body === 'string' ? body : JSON.stringify(body);
      init.headers['Content-Type'] = 'application/json';
    }
    const res = await fetch(`${ctx.url}${path}`, init);
    const type = res.headers.get('content-type') ?? '';
    const data = type.startsWith('application/json')
      ? await res.json()
      : Buffer.from(await res.arrayBuffer());
    return { status: res.status, body: data, headers: res.headers };
  };
  ctx.ok = async (path, options) => {
    const res = await ctx.api(path, options);
    if (res.status >= 300)
      throw new Error(
        `${options?.method ?? 'GET'} ${path}: ${res.status} ${JSON.stringify(res.body)}`,
      );
    return res.body;
  };
  return ctx;
}
