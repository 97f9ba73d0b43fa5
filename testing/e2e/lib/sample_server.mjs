// The sample assistant server on a free loopback port, with a key of the test's own, and
// calls to it as a client with that key.
import { spawn } from 'node:child_process';
import { randomBytes } from 'node:crypto';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { freePort, waitFor } from './webdriver.mjs';

const script = join(
  dirname(fileURLToPath(import.meta.url)),
  '..',
  '..',
  '..',
  'sample-server',
  'server.mjs',
);

export async function startSampleServer() {
  const port = await freePort();
  const key = `e2e-${randomBytes(12).toString('hex')}`;
  // The key goes through the environment, off the process list.
  const child = spawn(process.execPath, [script, '--port', String(port)], {
    env: { ...process.env, MORVESSA_SAMPLE_KEY: key },
    stdio: ['ignore', 'ignore', 'inherit'],
  });
  const exited = new Promise((resolve) => child.once('exit', resolve));
  const url = `http://127.0.0.1:${port}`;

  async function request(method, path, body) {
    const response = await fetch(`${url}${path}`, {
      method,
      headers: {
        Authorization: `Bearer ${key}`,
        ...(body === undefined ? {} : { 'Content-Type': 'application/json' }),
      },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const answer = await response.json();
    if (!response.ok)
      throw new Error(`${method} ${path}: ${response.status} ${JSON.stringify(answer)}`);
    return answer;
  }

  await waitFor(async () => (await fetch(`${url}/api/health`)).ok, 10000, 'the sample server');
  return {
    url,
    key,
    request,
    // What the server would announce to the device `clientId` now. The first call makes the
    // device known: it is then told about letters that arrive after it.
    pendingMail: (clientId) => request('GET', `/api/notifications/mail?client_id=${clientId}`),
    // A new unread letter arrives in the inbox.
    deliver: (letter) => request('POST', '/api/_test/emails', letter),
    async stop() {
      child.kill();
      await exited;
    },
  };
}
