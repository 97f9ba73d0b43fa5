import { describe, expect, test, vi } from 'vitest';
import { hang, installFakeFetch, json, type SeenRequest } from '@/test/fakeServer';
import { setSavedAddress } from '@/env/address';
import { callJson, isQueued } from './client';
import { OFFLINE_EVENT, type OfflineDetail } from './offline/events';
import { replayQueue } from './offline/replay';
import { currentScope } from './scope';

vi.mock('./navigation', () => ({ reloadAt: vi.fn() }));

function recordOffline(): OfflineDetail[] {
  const seen: OfflineDetail[] = [];
  window.addEventListener(OFFLINE_EVENT, (event) =>
    seen.push((event as CustomEvent<OfflineDetail>).detail),
  );
  return seen;
}

function signIn(key: string) {
  localStorage.setItem('morvessa_token', key);
}

/** A tiny task server: GET lists, POST creates under the client's id, status writes apply. */
function taskServer(initial: Record<string, unknown>[]) {
  const tasks = initial.map((task) => ({ ...task }));
  const handler = (request: SeenRequest) => {
    const path = request.url;
    if (path === '/api/tasks' && request.method === 'GET') return json(tasks);
    const body = JSON.parse(String(request.body ?? '{}')) as Record<string, unknown>;
    if (path === '/api/tasks' && request.method === 'POST') {
      const task = { id: body.client_id, title: body.title, status: 'inbox' };
      tasks.unshift(task);
      return json(task, 201);
    }
    return json({ detail: 'Не найдено' }, 404);
  };
  return { tasks, handler };
}

describe('answers from the cache', () => {
  test('a 503 on a cacheable read shows the cached copy and reports offline', async () => {
    const dashboard = { mail: { unread: 3 }, urgent: [], reminders_due: [] };
    const net = installFakeFetch(() => json(dashboard));
    signIn('key-one');
    expect(await callJson('/api/dashboard')).toEqual(dashboard);
    const events = recordOffline();
    net.goOnline(() => json({ detail: 'Сервер перегружен' }, 503));
    expect(await callJson('/api/dashboard')).toEqual(dashboard);
    expect(events.at(-1)).toEqual({ offline: true, queued: 0 });
  });

  test('a 503 with nothing cached raises the server text with its status', async () => {
    installFakeFetch(() => json({ detail: 'Сервер перегружен' }, 503));
    await expect(callJson('/api/dashboard')).rejects.toMatchObject({
      message: 'Сервер перегружен',
      status: 503,
    });
  });

  test('a 4xx is the answer, not a reason to show stale data', async () => {
    const net = installFakeFetch(() => json({ id: 'ab1', subject: 'Привет' }));
    await callJson('/api/emails/ab1');
    net.goOnline(() => json({ detail: 'Письмо удалено' }, 404));
    await expect(callJson('/api/emails/ab1')).rejects.toThrow('Письмо удалено');
  });

  test('two keys on one server never see each other’s cached answers', async () => {
    const net = installFakeFetch(() => json([{ id: 'a1', title: 'Задача первого' }]));
    signIn('first-account-key-0001');
    await callJson('/api/tasks');
    net.goOffline();

    signIn('second-account-key-0002');
    await expect(callJson('/api/tasks')).rejects.toThrow('Нет связи с сервером');

    signIn('first-account-key-0001');
    expect(await callJson('/api/tasks')).toEqual([{ id: 'a1', title: 'Задача первого' }]);

    setSavedAddress('http://10.0.0.9:8000');
    await expect(callJson('/api/tasks')).rejects.toThrow('Нет связи с сервером');
  });

  test('a read the caller aborted is not answered from the cache and reports nothing', async () => {
    const net = installFakeFetch(() => json([{ id: 'a1' }]));
    await callJson('/api/tasks');
    net.goOnline(hang);
    const events = recordOffline();
    const controller = new AbortController();
    const pending = callJson('/api/tasks', { signal: controller.signal });
    controller.abort();
    expect(await pending.catch((error: Error) => error.name)).toBe('AbortError');
    expect(events).toEqual([]);
  });

  test('reads outside the cached paths are never answered offline, but report it', async () => {
    const net = installFakeFetch(() => json({ items: [] }));
    await callJson('/api/jobs?limit=10');
    net.goOffline();
    const events = recordOffline();
    await expect(callJson('/api/jobs?limit=10')).rejects.toThrow('Нет связи с сервером');
    expect(events).toEqual([{ offline: true, queued: 0 }]);
    net.goOnline(() => json([]));
    await callJson('/api/jobs?limit=10');
    expect(events.at(-1)).toEqual({ offline: false, queued: 0 });
  });

  test('a server error on an uncached read says nothing about the connection', async () => {
    installFakeFetch(() => json({ detail: 'Сбой' }, 500));
    const events = recordOffline();
    await expect(callJson('/api/jobs?limit=10')).rejects.toThrow('Сбой');
    expect(events).toEqual([]);
  });
});

describe('queued writes', () => {
  test('a task created offline shows at the top marked pending and keeps its id once created', async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date('2025-03-04T09:30:00Z'));
    const server = taskServer([{ id: 'a1', title: 'Старая', status: 'inbox' }]);
    const net = installFakeFetch(server.handler);
    signIn('key-one');
    await callJson('/api/tasks');
    net.goOffline();
    const events = recordOffline();

    const body = {
      client_id: 'c0ffee-1',
      title: 'Купить хлеб',
      due_text: 'завтра',
      category: 'high',
    };
    const answer = await callJson('/api/tasks', { method: 'POST', body: JSON.stringify(body) });
    expect(isQueued(answer)).toBe(true);
    expect(events.at(-1)).toEqual({ offline: true, queued: 1 });

    const offline = await callJson<Record<string, unknown>[]>('/api/tasks');
    expect(offline.map((task) => task.id)).toEqual(['c0ffee-1', 'a1']);
    expect(offline[0]).toEqual({
      id: 'c0ffee-1',
      title: 'Купить хлеб',
      details: null,
      due_at: null,
      due_text: 'завтра',
      status: 'inbox',
      category: 'high',
      personal: false,
      source_email_id: null,
      source_subject: null,
      created_at: '2025-03-04T09:30:00.000Z',
      done_at: null,
      calendar_uid: null,
      remind_at: null,
      remind_id: null,
      offline_pending: true,
    });

    net.goOnline();
    await callJson('/api/tasks');
    await vi.waitFor(() => expect(events.at(-1)).toEqual({ offline: false, queued: 0 }));
    const online = await callJson<Record<string, unknown>[]>('/api/tasks');
    expect(online.map((task) => task.id)).toEqual(['c0ffee-1', 'a1']);
    expect(online[0].offline_pending).toBeUndefined();
  });

  test('a write queued while a read is on its way still shows in that read', async () => {
    let answer = () => {};
    const net = installFakeFetch((request) => {
      if (request.method !== 'GET') throw new TypeError('Failed to fetch');
      return new Promise<Response>((resolve) => {
        answer = () => resolve(json([{ id: 'a1', title: 'A', status: 'inbox' }]));
      });
    });
    signIn('key-ahead');
    const reading = callJson<Record<string, unknown>[]>('/api/tasks');
    await vi.waitFor(() => expect(net.requests).toHaveLength(1));
    const write = { client_id: 'c1', title: 'Новая' };
    const queued = await callJson('/api/tasks', { method: 'POST', body: JSON.stringify(write) });
    expect(isQueued(queued)).toBe(true);
    answer();
    expect((await reading).map((task) => task.id)).toEqual(['c1', 'a1']);
  });

  test('queued writes change cached tasks, letters and events in queue order', async () => {
    const answers: Record<string, unknown> = {
      '/api/tasks': [
        { id: 'a1', title: 'A', status: 'inbox', category: 'low' },
        { id: 'b2', title: 'B', status: 'inbox' },
      ],
      '/api/emails?limit=100': [
        { id: 'e1', flags: [], thread_unread: true },
        { id: 'e2', flags: ['\\Seen'], thread_unread: false },
      ],
      '/api/emails/e1': { id: 'e1', flags: [], thread_unread: true, unread: true },
      '/api/calendar/events?start=2025-03-03&days=7': {
        ok: true,
        events: [
          { uid: 'u1', start: '2025-03-04T10:00:00', href: '/h1', note: null },
          { uid: 'u2', start: '2025-03-05T10:00:00', href: '/h2' },
        ],
      },
    };
    const net = installFakeFetch((request) => json(answers[request.url]));
    for (const path of Object.keys(answers)) await callJson(path);
    net.goOffline();
    const write = (path: string, method: string, body?: unknown) =>
      callJson(path, { method, body: body === undefined ? undefined : JSON.stringify(body) });
    await write('/api/tasks/a1/category', 'POST', { category: 'high' });
    await write('/api/tasks/A1', 'PATCH', { title: 'A2', details: 'подробно' });
    await write('/api/tasks/b2', 'DELETE');
    await write('/api/emails/e1/seen', 'POST', {});
    await write('/api/emails/e2/seen', 'POST', { seen: false });
    await write('/api/emails/e2/delete', 'POST');
    await write('/api/calendar/prefs', 'POST', {
      uid: 'u1',
      start: '2025-03-04T10:00:00',
      note: 'взять отчёт',
    });
    await write('/api/calendar/events/delete', 'POST', {
      href: '/h2',
      start: '2025-03-05T10:00:00',
      series: false,
    });

    expect(await callJson('/api/tasks')).toEqual([
      { id: 'a1', title: 'A2', details: 'подробно', status: 'inbox', category: 'high' },
    ]);
    expect(await callJson('/api/emails?limit=100')).toEqual([
      { id: 'e1', flags: ['\\Seen'], thread_unread: false },
    ]);
    expect(await callJson('/api/emails/e1')).toEqual({
      id: 'e1',
      flags: ['\\Seen'],
      thread_unread: false,
      unread: false,
    });
    expect(await callJson('/api/calendar/events?start=2025-03-03&days=7')).toEqual({
      ok: true,
      events: [{ uid: 'u1', start: '2025-03-04T10:00:00', href: '/h1', note: 'взять отчёт' }],
    });
  });

  test('a task done offline leaves the cached summary at once', async () => {
    const dashboard = {
      urgent: [
        { id: 'a1', title: 'A' },
        { id: 'b2', title: 'B' },
      ],
      reminders_due: [{ title: 'A', task_id: 'a1' }],
    };
    const net = installFakeFetch(() => json(dashboard));
    await callJson('/api/dashboard');
    net.goOffline();
    await callJson('/api/tasks/a1/status', { method: 'POST', body: '{"status":"done"}' });
    await callJson('/api/tasks/b2/status', { method: 'POST', body: '{"status":"inbox"}' });
    expect(await callJson('/api/dashboard')).toEqual({
      urgent: [{ id: 'b2', title: 'B' }],
      reminders_due: [],
    });
  });

  test('a task deleted online (204) is pruned from the cached summary', async () => {
    const dashboard = { urgent: [{ id: 'a1' }, { id: 'b2' }], reminders_due: [] };
    const net = installFakeFetch((request) =>
      request.method === 'DELETE' ? new Response(null, { status: 204 }) : json(dashboard),
    );
    await callJson('/api/dashboard');
    expect(await callJson('/api/tasks/a1', { method: 'DELETE' })).toBeUndefined();
    net.goOffline();
    expect(await callJson('/api/dashboard')).toEqual({ urgent: [{ id: 'b2' }], reminders_due: [] });
  });

  test.each([
    ['a write that is not queueable', '/api/settings', 'PUT', 'Нет связи с сервером'],
    ['a queueable write with a form body', '/api/tasks', 'POST', 'Нет связи с сервером'],
  ])('%s fails at once', async (_name, path, method, text) => {
    installFakeFetch(() => json({})).goOffline();
    const body = path === '/api/tasks' ? new FormData() : '{}';
    await expect(callJson(path, { method, body })).rejects.toThrow(text);
  });

  test('a refused write (4xx) is reported, not queued; a 5xx is queued', async () => {
    const net = installFakeFetch(() => json({ detail: 'Неверная категория' }, 422));
    const events = recordOffline();
    await expect(
      callJson('/api/tasks/a1/category', { method: 'POST', body: '{"category":"x"}' }),
    ).rejects.toMatchObject({ message: 'Неверная категория', status: 422 });
    net.goOnline(() => new Response('oops', { status: 502, statusText: 'Bad Gateway' }));
    expect(
      await callJson('/api/tasks/a1/category', { method: 'POST', body: '{"category":"high"}' }),
    ).toEqual({ queued: true });
    expect(events.at(-1)).toEqual({ offline: true, queued: 1 });
  });
});

describe('replay', () => {
  async function queue(writes: [string, string][]) {
    const net = installFakeFetch(() => json({}));
    net.goOffline();
    for (const [method, path] of writes) await callJson(path, { method, body: '{}' });
    return net;
  }

  test.each([
    { name: '2xx and 422 both leave the queue', answers: [200, 422, 204], sent: 3, left: 0 },
    { name: '404 to a DELETE leaves the queue', answers: [404, 200, 200], sent: 3, left: 0 },
    { name: 'a 5xx stops the run', answers: [200, 503, 200], sent: 2, left: 2 },
    {
      name: 'a refused key (401) stops the run and keeps it',
      answers: [401, 200],
      sent: 1,
      left: 3,
    },
    { name: 'no answer stops the run', answers: [200, 0, 200], sent: 2, left: 2, offline: true },
  ])('$name', async ({ answers, sent: count, left, offline = false }) => {
    const net = await queue([
      ['DELETE', '/api/tasks/a1'],
      ['POST', '/api/tasks/a2/status'],
      ['POST', '/api/emails/b3/seen'],
    ]);
    const events = recordOffline();
    let call = 0;
    net.goOnline(() => {
      const status = answers[call++];
      if (status === 0) throw new TypeError('Failed to fetch');
      return status === 204 ? new Response(null, { status }) : json({}, status);
    });
    const sent = net.requests.length;
    await replayQueue();
    expect(net.requests.slice(sent).map((r) => `${r.method} ${r.url}`)).toEqual(
      ['DELETE /api/tasks/a1', 'POST /api/tasks/a2/status', 'POST /api/emails/b3/seen'].slice(
        0,
        count,
      ),
    );
    expect(events.at(-1)).toEqual({ offline, queued: left });
  });

  test('replays with the current key and the JSON content type, and only its own scope', async () => {
    const net = installFakeFetch(() => json({}));
    net.goOffline();
    signIn('first-account-key-0001');
    await callJson('/api/tasks/a1/status', { method: 'POST', body: '{"status":"done"}' });
    signIn('second-account-key-0002');
    await callJson('/api/tasks/b2/status', { method: 'POST', body: '{"status":"done"}' });
    net.goOnline();
    const sent = net.requests.length;
    await replayQueue();
    const replayed = net.requests.slice(sent);
    expect(replayed.map((r) => r.url)).toEqual(['/api/tasks/b2/status']);
    expect(replayed[0].headers.get('Authorization')).toBe('Bearer second-account-key-0002');
    expect(replayed[0].headers.get('Content-Type')).toBe('application/json');
    expect(replayed[0].body).toBe('{"status":"done"}');
  });

  test('the browser coming online replays the queue', async () => {
    const net = await queue([['POST', '/api/emails/seen-all']]);
    const events = recordOffline();
    net.goOnline();
    window.dispatchEvent(new Event('online'));
    await vi.waitFor(() => expect(events.at(-1)).toEqual({ offline: false, queued: 0 }));
  });
});

describe('many reads on one signal, as a polling page sends them', () => {
  test.each([
    { name: 'an answer', answer: () => json([]) },
    { name: 'a server error', answer: () => json({ detail: 'Сбой' }, 500) },
    { name: 'an unreadable answer', answer: () => new Response('{', { status: 200 }) },
  ])('$name read to its end lets go of the signal and of its time-out', async ({ answer }) => {
    const net = installFakeFetch(answer);
    const controller = new AbortController();
    const add = vi.spyOn(controller.signal, 'addEventListener');
    const remove = vi.spyOn(controller.signal, 'removeEventListener');
    for (let i = 0; i < 3; i += 1)
      await callJson('/api/jobs?limit=50', { signal: controller.signal, timeoutMs: 20 }).catch(
        () => {},
      );
    await new Promise((resolve) => setTimeout(resolve, 60));
    expect(net.requests.map((request) => request.signal?.aborted)).toEqual([false, false, false]);
    expect(add).toHaveBeenCalledTimes(3);
    expect(remove).toHaveBeenCalledTimes(3);
  });

  test('a poll whose answer has not changed gets the value parsed last time', async () => {
    let runs = [{ id: 1, status: 'running' }];
    installFakeFetch(() => json(runs));
    const parse = vi.spyOn(JSON, 'parse');
    const poll = () => callJson('/api/jobs?limit=50', { reuseUnchanged: true });
    const first = await poll();
    const second = await poll();
    expect(second).toBe(first);
    expect(parse).toHaveBeenCalledTimes(1);
    runs = [{ id: 1, status: 'done' }];
    expect(await poll()).toEqual(runs);
    // Without asking, and on a path the offline cache keeps, each answer is a value of its own.
    expect(await callJson('/api/jobs?limit=50')).not.toBe(await callJson('/api/jobs?limit=50'));
    const tasks = () => callJson('/api/tasks', { reuseUnchanged: true });
    expect(await tasks()).not.toBe(await tasks());
  });

  test('the queue is counted once until it changes, here or in another tab', async () => {
    const net = installFakeFetch(() => json({}));
    signIn('first-account-key-0001');
    const counted = vi.spyOn(IDBIndex.prototype, 'count');
    const events = recordOffline();
    for (let i = 0; i < 3; i += 1) await callJson('/api/jobs/index/stats');
    expect(counted).toHaveBeenCalledTimes(1);

    net.goOffline();
    await callJson('/api/tasks/a1/status', { method: 'POST', body: '{"status":"done"}' });
    expect(events.at(-1)).toEqual({ offline: true, queued: 1 });
    net.goOnline();
    await callJson('/api/jobs/index/stats');
    await vi.waitFor(() => expect(events.at(-1)).toEqual({ offline: false, queued: 0 }));

    // Another tab queues a write in the shared database and says so.
    await addMutation({ ...queuedStatus, scope: currentScope() });
    const otherTab = new BroadcastChannel('morvessa:offline-queue');
    otherTab.postMessage(null);
    otherTab.close();
    await vi.waitFor(async () => {
      await callJson('/api/jobs/index/stats');
      expect(net.requests.map((request) => request.url)).toContain('/api/tasks/b2/status');
    });
  });
});

const queuedStatus = {
  path: '/api/tasks/b2/status',
  method: 'POST',
  body: '{"status":"done"}',
  createdAt: 0,
};

function addMutation(record: object): Promise<void> {
  return new Promise((resolve, reject) => {
    const open = indexedDB.open('morvessa-offline', 1);
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const tx = open.result.transaction('mutations', 'readwrite');
      tx.objectStore('mutations').add(record);
      tx.oncomplete = () => {
        open.result.close();
        resolve();
      };
      tx.onerror = () => reject(tx.error);
    };
  });
}
