import { describe, expect, test, vi } from 'vitest';
import { installFakeFetch, json, hang } from '@/test/fakeServer';
import { installFakeShell, PHONE_AGENT } from '@/test/fakeShell';
import { setOverrideAddress, setSavedAddress } from '@/env/address';
import { fetchRaw } from './fetchRaw';
import { reloadAt } from './navigation';

vi.mock('./navigation', () => ({ reloadAt: vi.fn() }));

describe('headers', () => {
  test('key, language and a JSON content type only for a JSON body', async () => {
    const net = installFakeFetch(() => json({}));
    localStorage.setItem('morvessa_token', 'secret-key');
    localStorage.setItem('morvessa_lang', 'en');
    await fetchRaw('/api/tasks');
    await fetchRaw('/api/tasks', { method: 'POST', body: '{"title":"x"}' });
    await fetchRaw('/api/voice/transcribe', { method: 'POST', body: new FormData() });
    const [get, post, form] = net.requests;
    expect(get.url).toBe('/api/tasks');
    expect(get.headers.get('Authorization')).toBe('Bearer secret-key');
    expect(get.headers.get('Accept-Language')).toBe('en');
    expect(get.headers.has('Content-Type')).toBe(false);
    expect(post.headers.get('Content-Type')).toBe('application/json');
    expect(form.headers.has('Content-Type')).toBe(false);
  });

  test('no Authorization header without a stored key', async () => {
    const net = installFakeFetch(() => json({}));
    await fetchRaw('/api/health');
    expect(net.requests[0].headers.has('Authorization')).toBe(false);
  });
});

describe('401', () => {
  test('removes the key and reloads at /login', async () => {
    installFakeFetch(() => json({ detail: 'no' }, 401));
    localStorage.setItem('morvessa_token', 'old');
    const response = await fetchRaw('/api/tasks');
    expect(response.status).toBe(401);
    expect(localStorage.getItem('morvessa_token')).toBeNull();
    expect(reloadAt).toHaveBeenCalledWith('/login');
  });

  test('is only a wrong key on the login path', async () => {
    installFakeFetch(() => json({ detail: 'no' }, 401));
    localStorage.setItem('morvessa_token', 'old');
    await fetchRaw('/api/auth/login', { method: 'POST', body: '{}' });
    expect(localStorage.getItem('morvessa_token')).toBe('old');
    expect(reloadAt).not.toHaveBeenCalled();
  });
});

describe('no answer at all', () => {
  const shell = () => installFakeShell({});
  test.each([
    {
      setting: 'a browser on its own origin',
      prepare: () => {},
      text: 'Нет связи с сервером http://localhost:3000. Похоже, сервер не отвечает.',
    },
    {
      setting: 'the desktop shell with the default address',
      prepare: shell,
      text: 'Нет связи с сервером http://127.0.0.1:8000. Morvessa работает на этом же компьютере — похоже, он сейчас не запущен.',
    },
    {
      setting: 'the desktop shell through the private-network bridge',
      prepare: () => {
        shell();
        setSavedAddress('http://100.64.0.7:8000');
        setOverrideAddress('http://127.0.0.1:8019');
      },
      text: 'Нет связи с сервером http://100.64.0.7:8000. Частная сеть не восстановилась. Проверьте интернет и повторите через несколько секунд.',
    },
    {
      setting: 'the desktop shell with a server elsewhere',
      prepare: () => {
        shell();
        setSavedAddress('http://192.168.1.10:8000/');
      },
      text: 'Нет связи с сервером http://192.168.1.10:8000. Проверьте адрес на экране входа и что компьютер с Morvessa включён и в той же сети.',
    },
  ])('in $setting', async ({ prepare, text }) => {
    installFakeFetch(() => json({})).goOffline();
    prepare();
    await expect(fetchRaw('/api/dashboard')).rejects.toThrow(text);
  });

  test('the fixed words and the hint are translated', async () => {
    installFakeFetch(() => json({})).goOffline();
    installFakeShell({});
    localStorage.setItem('morvessa_lang', 'en');
    await expect(fetchRaw('/api/dashboard')).rejects.toThrow(
      'No connection to the server http://127.0.0.1:8000. Morvessa runs on this same computer',
    );
  });

  test('a browser page falls back to its own origin and forgets the address that failed', async () => {
    const net = installFakeFetch((request) => {
      if (request.url.startsWith('http://10.9.9.9')) throw new TypeError('Failed to fetch');
      return json({ ok: true });
    });
    setSavedAddress('http://10.9.9.9:8000');
    const response = await fetchRaw('/api/dashboard');
    expect(await response.json()).toEqual({ ok: true });
    expect(net.requests.map((r) => r.url)).toEqual([
      'http://10.9.9.9:8000/api/dashboard',
      '/api/dashboard',
    ]);
    expect(localStorage.getItem('morvessa_api')).toBeNull();
  });

  test.each([
    ['a gateway error', () => new Response('Bad Gateway', { status: 502 })],
    ['a static page', () => new Response('<html></html>', { status: 404 })],
  ])('the own origin answering with %s keeps the saved address', async (_case, answer) => {
    installFakeFetch((request) => {
      if (request.url.startsWith('http://10.9.9.9')) throw new TypeError('Failed to fetch');
      return answer();
    });
    setSavedAddress('http://10.9.9.9:8000');
    await expect(fetchRaw('/api/dashboard')).rejects.toThrow(
      'Нет связи с сервером http://10.9.9.9:8000.',
    );
    expect(localStorage.getItem('morvessa_api')).toBe('http://10.9.9.9:8000');
  });
});

describe('time-outs', () => {
  test('a call with its own time-out fails with a readable time-out error', async () => {
    installFakeFetch(hang);
    const error = await fetchRaw('/api/notifications/push', { timeoutMs: 20 }).then(
      () => null,
      (e: Error) => [e.name, e.message],
    );
    expect(error).toEqual(['TimeoutError', 'Сервер не ответил вовремя']);
  });

  test('a caller abort stays an abort', async () => {
    installFakeFetch(hang);
    const controller = new AbortController();
    const pending = fetchRaw('/api/tasks', { signal: controller.signal });
    controller.abort();
    expect(await pending.catch((e: Error) => e.name)).toBe('AbortError');
  });

  test('phone GETs get 20 s, attachment downloads none', async () => {
    vi.useFakeTimers();
    installFakeShell({}, PHONE_AGENT);
    installFakeFetch(hang);
    const list = fetchRaw('/api/emails?limit=100').catch((error: Error) => error.name);
    const file = fetchRaw('/api/emails/ab12/attachments/0/file').catch((error: Error) => error);
    let fileSettled = false;
    void file.then(() => (fileSettled = true));
    await vi.advanceTimersByTimeAsync(20_000);
    expect(await list).toBe('TimeoutError');
    await vi.advanceTimersByTimeAsync(60_000);
    expect(fileSettled).toBe(false);
  });
});
