import { describe, expect, test, vi } from 'vitest';
import { installFakeFetch, json, type SeenRequest } from '@/test/fakeServer';
import { installFakeShell } from '@/test/fakeShell';
import { installationKey } from '../installationKey';
import { pollAgenda, startAgendaPoller } from './agendaPoller';

vi.mock('@/api/navigation', () => ({ reloadAt: vi.fn() }));

const at = (hours: number, minutes = 0) => new Date(2025, 2, 4, hours, minutes).toISOString();

interface Server {
  events?: unknown[];
  tasks?: unknown[];
  reminders?: unknown[];
  calendarOk?: boolean;
}

function agendaServer({ events = [], tasks = [], reminders = [], calendarOk = true }: Server) {
  return installFakeFetch((request: SeenRequest) => {
    const path = request.url.replace('http://127.0.0.1:8000', '');
    if (path === '/api/calendar/events?start=2025-03-04&days=31') {
      return json({ ok: calendarOk, error: '', events });
    }
    if (path === '/api/tasks') return json(tasks);
    if (path === '/api/reminders') return json(reminders);
    return json({ detail: 'Не найдено' }, 404);
  });
}

function notices(shell: ReturnType<typeof installFakeShell>) {
  return shell.calls
    .filter((c) => c.name === 'show_system_notification')
    .map((c) => [c.args.title, c.args.body]);
}

function desktopShell() {
  return installFakeShell({
    notification_permission: () => true,
    show_system_notification: () => null,
  });
}

describe('page agenda poller on the desktop', () => {
  test('a meeting at 10:00 is announced at 09:45; one already started gets nothing', async () => {
    vi.useFakeTimers();
    vi.setSystemTime(new Date(2025, 2, 4, 9, 0));
    const shell = desktopShell();
    agendaServer({
      events: [
        { uid: ' u-10 ', start: at(10), summary: 'Планёрка', location: 'Переговорная' },
        { uid: 'u-830', start: at(8, 30), summary: 'Уже идёт' },
        { uid: 'u-all', start: at(0), all_day: true, summary: 'Отпуск Ани' },
      ],
    });
    const stop = startAgendaPoller();
    await vi.advanceTimersByTimeAsync(0);
    expect(notices(shell)).toEqual([]);
    await vi.advanceTimersByTimeAsync(44 * 60_000);
    expect(notices(shell)).toEqual([]);
    await vi.advanceTimersByTimeAsync(60_000);
    expect(notices(shell)).toEqual([['Встреча через 15 минут', 'Планёрка · Переговорная']]);
    const shown = JSON.parse(
      localStorage.getItem(`morvessa:agenda-notified-v1:${installationKey()}`) ?? '{}',
    );
    expect(Object.keys(shown)).toEqual([`meeting:u-10:${at(10)}`]);
    stop();
  });

  test('three overdue tasks found at once give one notice listing them', async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date(2025, 2, 4, 12, 0));
    const shell = desktopShell();
    agendaServer({
      tasks: [
        { id: 'a1', title: 'Счёт', due_at: at(9), status: 'inbox' },
        { id: 'a2', title: 'Отчёт', due_at: at(10), status: 'inbox' },
        { id: 'a3', title: 'Звонок', due_at: at(11), status: 'inbox' },
        { id: 'a4', title: 'Сделано', due_at: at(8), status: 'done' },
        { id: 'a5', title: 'Без срока', due_at: null, status: 'inbox' },
      ],
    });
    await pollAgenda();
    expect(notices(shell)).toEqual([['Просроченные задачи', 'Счёт · Отчёт · Звонок']]);
    await pollAgenda();
    expect(notices(shell)).toHaveLength(1);
  });

  test('more than three overdue tasks name the rest by count; a single reminder stands alone', async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date(2025, 2, 4, 12, 0));
    const shell = desktopShell();
    const tasks = ['A', 'B', 'C', 'D', 'E'].map((title, n) => ({
      id: `b${n}`,
      title,
      due_at: at(7 + n),
      status: 'inbox',
    }));
    agendaServer({
      tasks,
      reminders: [
        { id: 'c1', title: 'Позвонить маме', remind_at: at(11, 30) },
        { id: 'c2', title: 'Уже сделано', remind_at: at(11), task_done: true },
      ],
    });
    await pollAgenda();
    expect(notices(shell)).toEqual([
      ['Просроченные задачи', 'A · B · C · И ещё задач: 2'],
      ['Напоминание', 'Позвонить маме'],
    ]);
  });

  test('a failed request announces nothing and a calendar that is not ok gives no meetings', async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date(2025, 2, 4, 9, 0));
    const shell = desktopShell();
    const net = agendaServer({
      calendarOk: false,
      events: [{ uid: 'u', start: at(9, 10), summary: 'Скоро' }],
      tasks: [{ id: 'a1', title: 'Счёт', due_at: at(8), status: 'inbox' }],
    });
    await pollAgenda();
    expect(notices(shell)).toEqual([['Задача просрочена', 'Счёт']]);
    net.goOnline(() => json({ detail: 'сбой' }, 500));
    localStorage.clear();
    await pollAgenda();
    expect(notices(shell)).toHaveLength(1);
  });
});

test('a poll still on its way at sign-out announces nothing and arms no timer', async () => {
  vi.useFakeTimers();
  vi.setSystemTime(new Date(2025, 2, 4, 9, 0));
  const shell = desktopShell();
  let answerTasks: () => void = () => {};
  installFakeFetch((request) => {
    const path = request.url.replace('http://127.0.0.1:8000', '');
    if (path.startsWith('/api/calendar/events')) {
      return json({ ok: true, events: [{ uid: 'u', start: at(9, 20), summary: 'Планёрка' }] });
    }
    if (path === '/api/tasks') {
      return new Promise<Response>((resolve) => {
        answerTasks = () => resolve(json([{ id: 'a1', title: 'Счёт', due_at: at(8) }]));
      });
    }
    return json([]);
  });
  const stop = startAgendaPoller();
  await vi.advanceTimersByTimeAsync(0);
  stop();
  answerTasks();
  await vi.advanceTimersByTimeAsync(30 * 60_000);
  expect(notices(shell)).toEqual([]);
});

test('on a phone the notices go to the shell scheduler and due ones are armed once', async () => {
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(new Date(2025, 2, 4, 12, 0));
  const shell = installFakeShell(
    {
      sync_agenda_notifications: ({ items }) =>
        (items as { key: string }[]).map((item) => item.key),
    },
    'Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X)',
  );
  localStorage.setItem('morvessa_api', 'http://127.0.0.1:8000');
  agendaServer({
    tasks: [
      { id: 'a1', title: 'Счёт', due_at: at(9), status: 'inbox' },
      { id: 'a2', title: 'Отчёт', due_at: at(10), status: 'inbox' },
      { id: 'a3', title: 'Потом', due_at: at(15), status: 'inbox' },
    ],
  });
  await pollAgenda();
  const taskSync = shell.calls.filter((c) => c.name === 'sync_agenda_notifications')[1];
  expect(taskSync.args).toEqual({
    scope: installationKey(),
    items: [
      {
        key: `task-overdue-batch:task:a1:${at(9)}|task:a2:${at(10)}`,
        title: 'Просроченные задачи',
        body: 'Счёт · Отчёт',
        at: new Date(2025, 2, 4, 12, 0, 2).toISOString(),
      },
      { key: `task:a3:${at(15)}`, title: 'Задача просрочена', body: 'Потом', at: at(15) },
    ],
  });
  await pollAgenda();
  const again = shell.calls.filter((c) => c.name === 'sync_agenda_notifications')[4];
  expect((again.args.items as { key: string }[]).map((item) => item.key)).toEqual([
    `task:a3:${at(15)}`,
  ]);
});
