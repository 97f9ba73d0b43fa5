import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { useServer } from './helpers.mjs';

const server = useServer();

describe('faults on demand', () => {
  test('a fault answers matching requests its number of times, then the route answers again', async () => {
    await server.ok('/api/_test/faults', {
      method: 'POST',
      body: {
        method: 'POST',
        path: '/api/tasks/',
        status: 500,
        detail: 'База недоступна',
        times: 1,
      },
    });
    const task = (await server.ok('/api/tasks')).find((t) => t.status !== 'done');
    const failed = await server.api(`/api/tasks/${task.id}/category`, {
      method: 'POST',
      body: { category: 'later' },
    });
    assert.deepEqual([failed.status, failed.body.detail], [500, 'База недоступна']);
    const passed = await server.api(`/api/tasks/${task.id}/category`, {
      method: 'POST',
      body: { category: 'later' },
    });
    assert.equal(passed.status, 200);
  });

  test('a body fault answers a wrong-shaped answer; a delay holds the request; clearing ends them', async () => {
    await server.ok('/api/_test/faults', {
      method: 'POST',
      body: { method: 'GET', path: '/api/tasks', body: { tasks: 'нет' } },
    });
    await server.ok('/api/_test/faults', {
      method: 'POST',
      body: { path: '/api/calendar/events', delay_ms: 300 },
    });
    assert.deepEqual(await server.ok('/api/tasks'), { tasks: 'нет' });
    const began = Date.now();
    const week = await server.ok('/api/calendar/events?start=2026-01-05&days=7');
    assert.ok(Date.now() - began >= 250, 'held back');
    assert.equal(week.ok, true);
    assert.equal((await server.ok('/api/_test/faults', { method: 'DELETE' })).cleared, 2);
    assert.ok(Array.isArray(await server.ok('/api/tasks')));
  });

  test('faults that would break the test endpoints or say nothing are refused', async () => {
    for (const body of [
      { path: '/api/_test/reset', status: 500 },
      { path: 'tasks', status: 500 },
      { path: '/api/tasks' },
      { path: '/api/tasks', status: 99 },
      { path: '/api/tasks', status: 500, method: 'TRACE' },
    ]) {
      const res = await server.api('/api/_test/faults', { method: 'POST', body });
      assert.equal(res.status, 422, JSON.stringify(body));
    }
  });
});
