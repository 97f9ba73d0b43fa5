import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { fileURLToPath } from 'node:url';
import { describe, test } from 'node:test';
import { KEY, useServer } from './helpers.mjs';

const server = useServer();

test('the command line prints the address and the key, and the server answers there', async () => {
  const entry = fileURLToPath(new URL('../server.mjs', import.meta.url));
  const child = spawn(process.execPath, [entry, '--port', '0'], {
    env: { ...process.env, MORVESSA_SAMPLE_KEY: 'from-env-key' },
  });
  try {
    let out = '';
    while (!/Access key: .+\n/.test(out)) {
      const [chunk] = await once(child.stdout, 'data');
      out += chunk;
    }
    const url = /^Morvessa sample server: (http:\/\/127\.0\.0\.1:\d+)$/m.exec(out)[1];
    assert.match(out, /^Access key: from-env-key$/m);
    const res = await fetch(`${url}/api/dashboard`, {
      headers: { Authorization: 'Bearer from-env-key' },
    });
    assert.equal(res.status, 200);
  } finally {
    child.kill();
  }
});

test('the command line refuses a bad port with a message', async () => {
  const entry = fileURLToPath(new URL('../server.mjs', import.meta.url));
  const child = spawn(process.execPath, [entry, '--port', 'http']);
  let err = '';
  child.stderr.on('data', (c) => (err += c));
  const [code] = await once(child, 'exit');
  assert.equal(code, 2);
  assert.match(err, /Неверный порт: http/);
});

describe('access key', () => {
  const cases = [
    ['no key', {}, 401, 'Нужен ключ доступа'],
    ['wrong key', { Authorization: 'Bearer nope' }, 401, 'Неверный ключ доступа'],
    ['another scheme', { Authorization: `Basic ${KEY}` }, 401, 'Нужен ключ доступа'],
    ['lower-case scheme', { Authorization: `bearer ${KEY}` }, 200, null],
  ];
  for (const [name, headers, status, detail] of cases) {
    test(name, async () => {
      const res = await server.api('/api/tasks', { token: null, headers });
      assert.equal(res.status, status);
      if (detail) {
        assert.equal(res.body.detail, detail);
        assert.equal(res.headers.get('www-authenticate'), 'Bearer');
      }
    });
  }

  test('login says whether a key is valid, without needing one', async () => {
    assert.equal(
      (await server.api('/api/auth/login', { method: 'POST', token: null, body: { token: KEY } }))
        .status,
      200,
    );
    const wrong = await server.api('/api/auth/login', {
      method: 'POST',
      token: null,
      body: { token: 'guess' },
    });
    assert.equal(wrong.status, 401);
    assert.equal(wrong.body.detail, 'Неверный ключ доступа');
    assert.equal(
      (await server.api('/api/auth/login', { method: 'POST', token: null, body: {} })).status,
      422,
    );
  });

  test('health and the update check need no key; the update check finds nothing', async () => {
    assert.equal(
      (await server.api(`/api/health?probe=${Date.now()}`, { token: null })).status,
      200,
    );
    const update = await server.api('/api/app/update/linux/0.1.99', { token: null });
    assert.equal(update.status, 204);
    assert.equal(update.body.length, 0);
  });
});

describe('cross-origin access', () => {
  const preflight = (
    origin,
    method = 'POST',
    headers = 'authorization,content-type,accept-language',
  ) =>
    fetch(`${server.url}/api/tasks`, {
      method: 'OPTIONS',
      headers: {
        Origin: origin,
        'Access-Control-Request-Method': method,
        'Access-Control-Request-Headers': headers,
      },
    });

  for (const origin of [
    'app://localhost',
    'http://localhost:5173',
    'http://127.0.0.1:4173',
    'http://localhost:8080',
  ]) {
    test(`preflight from ${origin} is allowed`, async () => {
      const res = await preflight(origin);
      assert.equal(res.status, 204);
      assert.equal(res.headers.get('access-control-allow-origin'), origin);
      assert.match(res.headers.get('access-control-allow-headers'), /authorization/);
      assert.match(res.headers.get('access-control-allow-methods'), /PATCH/);
    });
  }

  test('other origins and unknown request headers are refused', async () => {
    for (const res of [
      await preflight('http://evil.example'),
      await preflight('https://localhost:5173'),
      await preflight('http://localhost.evil.example'),
    ]) {
      assert.equal(res.status, 403);
      assert.equal(res.headers.get('access-control-allow-origin'), null);
    }
    assert.equal((await preflight('app://localhost', 'POST', 'x-secret')).status, 403);
    assert.equal((await preflight('app://localhost', 'TRACE')).status, 403);
  });

  test('errors carry the CORS headers so the page can read them', async () => {
    const res = await fetch(`${server.url}/api/dashboard`, {
      headers: { Origin: 'app://localhost' },
    });
    assert.equal(res.status, 401);
    assert.equal(res.headers.get('access-control-allow-origin'), 'app://localhost');
    assert.equal(res.headers.get('vary'), 'Origin');
  });
});

test('unknown paths, wrong methods and broken bodies get JSON errors', async () => {
  const missing = await server.api('/api/nothing-here');
  assert.deepEqual([missing.status, missing.body.detail], [404, 'Не найдено']);
  const method = await server.api('/api/dashboard', { method: 'DELETE' });
  assert.equal(method.status, 405);
  assert.equal(method.headers.get('allow'), 'GET');
  const broken = await server.api('/api/tasks', { method: 'POST', body: '{"title":' });
  assert.deepEqual([broken.status, broken.body.detail], [400, 'Тело запроса не является JSON']);
  const notObject = await server.api('/api/tasks', { method: 'POST', body: '[1]' });
  assert.equal(notObject.status, 422);
});
