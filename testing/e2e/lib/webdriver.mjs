// A small W3C WebDriver client for WebKitWebDriver driving the real program.
import { spawn } from 'node:child_process';
import { createServer } from 'node:net';

export async function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

async function waitFor(check, timeoutMs, what) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    try {
      const value = await check();
      if (value) return value;
    } catch {
      // not yet
    }
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

export class Driver {
  static async start(env) {
    const port = await freePort();
    const child = spawn('WebKitWebDriver', [`--port=${port}`], {
      env,
      stdio: ['ignore', 'ignore', 'inherit'],
    });
    const driver = new Driver(child, `http://127.0.0.1:${port}`);
    await waitFor(async () => (await fetch(`${driver.url}/status`)).ok, 10000, 'WebKitWebDriver');
    return driver;
  }

  constructor(child, url) {
    this.child = child;
    this.url = url;
  }

  async request(method, path, body) {
    const response = await fetch(`${this.url}${path}`, {
      method,
      headers: { 'Content-Type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const answer = await response.json();
    if (!response.ok) throw new Error(`${method} ${path}: ${JSON.stringify(answer.value)}`);
    return answer.value;
  }

  async newSession(binary, args) {
    const value = await this.request('POST', '/session', {
      capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary, args } } },
    });
    const session = new Session(this, value.sessionId);
    await this.request('POST', `${session.path}/timeouts`, { script: 120000 });
    return session;
  }

  stop() {
    this.child.kill();
  }
}

export class Session {
  constructor(driver, id) {
    this.driver = driver;
    this.path = `/session/${id}`;
  }

  url() {
    return this.driver.request('GET', `${this.path}/url`);
  }

  // Runs `body` in the page as an async function; it may await and return JSON values.
  run(body, ...args) {
    const script = `const done = arguments[arguments.length - 1];
      (async (...args) => { ${body} })(...Array.from(arguments).slice(0, -1))
        .then((value) => done({ value }), (error) => done({ error: error instanceof Error ? error.message : error }));`;
    return this.driver.request('POST', `${this.path}/execute/async`, { script, args }).then((r) => {
      if ('error' in r) throw Object.assign(new Error(String(r.error)), { pageError: r.error });
      return r.value;
    });
  }

  // Calls a native command from inside the page: { ok, value } or { ok: false, error }.
  invoke(name, args) {
    return this.run(
      `try { return { ok: true, value: await window.__MORVESSA__.invoke(args[0], args[1]) }; }
       catch (error) { return { ok: false, error, type: typeof error }; }`,
      name,
      args,
    );
  }

  // The first element matching a CSS selector, as WebDriver names it.
  async element(selector) {
    const found = await this.driver.request('POST', `${this.path}/element`, {
      using: 'css selector',
      value: selector,
    });
    return Object.values(found)[0];
  }

  // Types into a field the way a user does, after emptying it.
  async type(selector, text) {
    const element = await this.element(selector);
    await this.driver.request('POST', `${this.path}/element/${element}/clear`, {});
    await this.driver.request('POST', `${this.path}/element/${element}/value`, { text });
  }

  async click(selector) {
    const element = await this.element(selector);
    await this.driver.request('POST', `${this.path}/element/${element}/click`, {});
  }

  // Switches the commands that follow into the frame matching a CSS selector, or back out to
  // the page without one.
  async frame(selector) {
    if (selector === undefined) return this.driver.request('POST', `${this.path}/frame/parent`, {});
    const id = await this.driver.request('POST', `${this.path}/element`, {
      using: 'css selector',
      value: selector,
    });
    return this.driver.request('POST', `${this.path}/frame`, { id });
  }

  waitFor(body, timeoutMs, what) {
    return waitFor(() => this.run(body), timeoutMs, what);
  }

  close() {
    return this.driver.request('DELETE', this.path).catch(() => {});
  }
}

export { waitFor };
