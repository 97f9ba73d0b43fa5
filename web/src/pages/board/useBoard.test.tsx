import { act, renderHook, waitFor } from '@testing-library/react';
import { describe, expect, test } from 'vitest';
import { fakeServer, json } from '@/test/fakeServer';
import { useBoard } from './useBoard';

const TASK = {
  id: 't1',
  title: 'Подготовить выступление',
  category: 'medium',
  status: 'inbox',
  remind_id: 'r-old',
  remind_at: '2026-03-10T09:00:00+03:00',
};

async function board(routes: Parameters<typeof fakeServer>[0]) {
  const server = fakeServer({ '/api/tasks': [TASK], ...routes });
  const hook = renderHook(() => useBoard());
  await waitFor(() => expect(hook.result.current.tasks).toHaveLength(1));
  return { server, hook, task: hook.result.current.tasks![0] };
}

const writes = (server: ReturnType<typeof fakeServer>) =>
  server.requests
    .filter((r) => r.method !== 'GET')
    .map((r) => `${r.method} ${new URL(r.url).pathname}`);

describe('a new reminder replaces the old one', () => {
  test('the old reminder goes only after the new one exists; the server reading comes back', async () => {
    const { server, hook, task } = await board({
      'POST /api/tasks/t1/reminder': json(
        { id: 'r-new', remind_at: '2026-03-11T09:00:00+03:00' },
        201,
      ),
      'DELETE /api/reminders/r-old': new Response(null, { status: 204 }),
    });
    let read: string | null | false = null;
    await act(async () => {
      read = await hook.result.current.remind(task, 'завтра утром');
    });
    expect(read).toBe('2026-03-11T09:00:00+03:00');
    expect(writes(server)).toEqual(['POST /api/tasks/t1/reminder', 'DELETE /api/reminders/r-old']);
  });

  test('words the server cannot read keep the old reminder and show its text', async () => {
    const { server, hook, task } = await board({
      'POST /api/tasks/t1/reminder': json(
        { detail: 'Не понял, когда напомнить: «когда-нибудь»' },
        422,
      ),
    });
    let read: string | null | false = null;
    await act(async () => {
      read = await hook.result.current.remind(task, 'когда-нибудь');
    });
    expect(read).toBe(false);
    expect(writes(server)).toEqual(['POST /api/tasks/t1/reminder']);
    expect(hook.result.current.error).toBe('Не понял, когда напомнить: «когда-нибудь»');
  });
});

test('a refused move is rolled back at once, before the list reloads', async () => {
  let release: () => void = () => {};
  const { hook, task } = await board({
    'POST /api/tasks/t1/category': () =>
      new Promise<Response>((resolve) => {
        release = () => resolve(json({ detail: 'Задача уже удалена' }, 404));
      }),
  });
  act(() => hook.result.current.move(task, 'urgent'));
  expect(hook.result.current.tasks![0].category).toBe('urgent');
  await act(async () => release());
  await waitFor(() => expect(hook.result.current.error).toBe('Задача уже удалена'));
  expect(hook.result.current.tasks![0].category).toBe('medium');
});

test('a list asked for before a later change does not undo that change on screen', async () => {
  let answerFirstReload: () => void = () => {};
  let answerSecondMove: () => void = () => {};
  let moves = 0;
  let reloads = 0;
  const { server, hook, task } = await board({});
  server.on('POST /api/tasks/t1/category', () => {
    moves += 1;
    if (moves === 1) return json({});
    return new Promise<Response>((resolve) => {
      answerSecondMove = () => resolve(json({}));
    });
  });
  server.on('/api/tasks', () => {
    reloads += 1;
    // The reload after the first move is slow and still says "later": the second move is
    // on its way to the server when it arrives.
    if (reloads === 1)
      return new Promise<Response>((resolve) => {
        answerFirstReload = () => resolve(json([{ ...TASK, category: 'later' }]));
      });
    return json([{ ...TASK, category: 'urgent' }]);
  });
  await act(async () => hook.result.current.move(task, 'later'));
  await waitFor(() => expect(reloads).toBe(1));
  act(() => hook.result.current.move({ ...task, category: 'later' }, 'urgent'));
  await act(async () => answerFirstReload());
  expect(hook.result.current.tasks![0].category).toBe('urgent');
  await act(async () => answerSecondMove());
  await waitFor(() => expect(reloads).toBe(2));
  expect(hook.result.current.tasks![0].category).toBe('urgent');
});
