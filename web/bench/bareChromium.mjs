// Chromium with nothing attached to its pages: the DevTools protocol over the browser's own pipe,
// used only at the browser level (targets, tracing) and for a moment on a page to set it up.
// Playwright keeps its network instrumentation on every page it drives, which adds its own work
// to each request the page sends; figures about what a page's requests cost are taken here.
import { spawn } from 'node:child_process';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const FLAGS = [
  '--headless',
  '--no-first-run',
  '--no-default-browser-check',
  '--disable-extensions',
  '--disable-component-update',
  '--disable-background-networking',
  '--disable-background-timer-throttling',
  '--disable-backgrounding-occluded-windows',
  '--disable-renderer-backgrounding',
  '--disable-sync',
  '--mute-audio',
  '--password-store=basic',
  '--remote-debugging-pipe',
];

export async function launchBare({ width, height, lang }) {
  const profile = await mkdtemp(join(tmpdir(), 'bench-chromium-'));
  const args = [
    ...FLAGS,
    `--window-size=${width},${height}`,
    `--lang=${lang}`,
    `--user-data-dir=${profile}`,
    ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []),
    'about:blank',
  ];
  const child = spawn('/usr/bin/chromium', args, {
    stdio: ['ignore', 'ignore', 'ignore', 'pipe', 'pipe'],
  });
  const [, , , input, output] = child.stdio;
  const waiting = new Map();
  const listeners = new Set();
  let nextId = 1;
  let buffered = '';
  output.setEncoding('utf8');
  output.on('data', (chunk) => {
    buffered += chunk;
    let end;
    while ((end = buffered.indexOf('\0')) >= 0) {
      const message = JSON.parse(buffered.slice(0, end));
      buffered = buffered.slice(end + 1);
      if (message.id === undefined) {
        for (const listener of listeners) listener(message);
        continue;
      }
      const call = waiting.get(message.id);
      waiting.delete(message.id);
      if (message.error) call?.reject(new Error(`${call.method}: ${message.error.message}`));
      else call?.resolve(message.result);
    }
  });
  const exited = new Promise((resolve) => child.once('exit', resolve));
  exited.then(() => {
    for (const call of waiting.values()) call.reject(new Error('Chromium exited'));
  });

  function send(method, params = {}, sessionId) {
    const id = nextId++;
    input.write(`${JSON.stringify({ id, method, params, sessionId })}\0`);
    return new Promise((resolve, reject) => waiting.set(id, { method, resolve, reject }));
  }

  function next(method, sessionId) {
    return new Promise((resolve) => {
      const listener = (message) => {
        if (message.method !== method || message.sessionId !== sessionId) return;
        listeners.delete(listener);
        resolve(message.params);
      };
      listeners.add(listener);
    });
  }

  /** Runs `expression` in the page and gives back its value; the page is attached only meanwhile. */
  async function evaluate(targetId, expression) {
    const { sessionId } = await send('Target.attachToTarget', { targetId, flatten: true });
    try {
      const { result, exceptionDetails } = await send(
        'Runtime.evaluate',
        { expression, awaitPromise: true, returnByValue: true },
        sessionId,
      );
      if (exceptionDetails) throw new Error(exceptionDetails.exception?.description ?? expression);
      return result.value;
    } finally {
      await send('Target.detachFromTarget', { sessionId });
    }
  }

  /** The trace events of `categories` recorded while `during` runs. */
  async function trace(categories, during) {
    await send('Tracing.start', {
      traceConfig: { includedCategories: categories, excludedCategories: ['*'] },
      transferMode: 'ReturnAsStream',
    });
    await during();
    const complete = next('Tracing.tracingComplete');
    await send('Tracing.end');
    const { stream } = await complete;
    let text = '';
    for (;;) {
      const { data, eof, base64Encoded } = await send('IO.read', { handle: stream });
      text += base64Encoded ? Buffer.from(data, 'base64').toString('utf8') : data;
      if (eof) break;
    }
    await send('IO.close', { handle: stream });
    const parsed = JSON.parse(text);
    return Array.isArray(parsed) ? parsed : parsed.traceEvents;
  }

  async function version() {
    return (await send('Browser.getVersion')).product;
  }

  async function close() {
    await send('Browser.close').catch(() => {});
    await Promise.race([exited, new Promise((resolve) => setTimeout(resolve, 5000))]);
    if (child.exitCode === null) child.kill();
    await rm(profile, { recursive: true, force: true });
  }

  await send('Browser.getVersion');
  return { send, evaluate, trace, version, close };
}
