import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { useServer } from './helpers.mjs';

const server = useServer();
const MINUTE = 60_000;
const today = () => {
  const d = new Date(server.now);
  return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
};

describe('dashboard', () => {
  test('shows every state of the summary page', async () => {
    const d = await server.ok('/api/dashboard');
    assert.equal(d.mail.days, 14);
    assert.ok(d.mail.unread > 0 && d.mail.unanswered > 0);
    assert.ok(d.urgent.filter((t) => t.overdue).length >= 3, 'overdue tasks');
    assert.ok(d.urgent.every((t) => typeof t.id === 'string' && 'due_text' in t));
    assert.ok(d.reminders_due.length >= 2 && d.reminders_due.every((r) => r.task_id));
    assert.ok(
      d.events.some((e) => e.all_day),
      'an all-day event',
    );
    assert.ok(
      d.events.some((e) => e.optional),
      'an optional meeting',
    );
    const clash = d.events.filter((e) => e.overlap !== null);
    assert.ok(
      clash.length >= 2 && clash.filter((e) => e.overlap === clash[0].overlap).length >= 2,
      'a clash',
    );
    const running = d.events.find(
      (e) => !e.all_day && Date.parse(e.start) <= server.now && Date.parse(e.end) > server.now,
    );
    assert.ok(running, 'a meeting running now');
    assert.equal(d.calendar_error, null);
    // The native worker reads every start as an RFC 3339 date-time, all-day ones included.
    assert.ok(
      d.events.every((e) => /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d([+-]\d\d:\d\d|Z)$/.test(e.start)),
    );
  });

  test('a task marked done leaves the urgent list and its reminder stops being due', async () => {
    const before = await server.ok('/api/dashboard');
    const task = before.urgent.find((t) => before.reminders_due.some((r) => r.task_id === t.id));
    await server.ok(`/api/tasks/${task.id}/status`, { method: 'POST', body: { status: 'done' } });
    const after = await server.ok('/api/dashboard');
    assert.ok(!after.urgent.some((t) => t.id === task.id));
    assert.ok(!after.reminders_due.some((r) => r.task_id === task.id));
    await server.ok(`/api/tasks/${task.id}/status`, { method: 'POST', body: { status: 'inbox' } });
  });
});

describe('tasks', () => {
  test('a task created with a client id keeps it, and sending it again does not duplicate it', async () => {
    const body = {
      client_id: 'c0ffee00-0000-4000-8000-00000000abcd',
      title: '  Позвонить в типографию  ',
      due_text: 'завтра в 11:00',
      category: 'urgent',
      personal: false,
    };
    const first = await server.api('/api/tasks', { method: 'POST', body });
    assert.equal(first.status, 201);
    assert.equal(first.body.id, body.client_id);
    assert.equal(first.body.title, 'Позвонить в типографию');
    assert.equal(new Date(first.body.due_at).getHours(), 11);
    const again = await server.api('/api/tasks', { method: 'POST', body });
    assert.equal(again.status, 200);
    const list = await server.ok('/api/tasks');
    assert.equal(list.filter((t) => t.id === body.client_id).length, 1);
  });

  test('bad fields are refused with their name', async () => {
    const cases = [
      [{ title: '' }, /title/],
      [{ title: 'x', category: 'someday' }, /category/],
      [{ title: 'x', personal: 'yes' }, /personal/],
      [{ title: 'x', client_id: '../etc' }, /client_id/],
      [{ title: 'x', due_at: 'tomorrow' }, /due_at/],
    ];
    for (const [body, detail] of cases) {
      const res = await server.api('/api/tasks', { method: 'POST', body });
      assert.equal(res.status, 422, JSON.stringify(body));
      assert.match(res.body.detail, detail);
    }
  });

  test('editing sets a date, words, or clears both; deleting answers 204 and then 404', async () => {
    const { id } = await server.ok('/api/tasks', {
      method: 'POST',
      body: { title: 'Черновик плана' },
    });
    const dated = await server.ok(`/api/tasks/${id}`, {
      method: 'PATCH',
      body: {
        title: 'План',
        details: null,
        due_at: '2031-03-05T10:00:00+03:00',
        due_text: null,
        clear_due: false,
      },
    });
    assert.equal(Date.parse(dated.due_at), Date.parse('2031-03-05T10:00:00+03:00'));
    const worded = await server.ok(`/api/tasks/${id}`, {
      method: 'PATCH',
      body: { title: 'План', due_at: null, due_text: 'к педсовету', clear_due: false },
    });
    assert.deepEqual([worded.due_at, worded.due_text], [null, 'к педсовету']);
    const cleared = await server.ok(`/api/tasks/${id}`, {
      method: 'PATCH',
      body: { title: 'План', due_at: null, due_text: '', clear_due: true },
    });
    assert.deepEqual([cleared.due_at, cleared.due_text], [null, null]);
    assert.equal((await server.api(`/api/tasks/${id}`, { method: 'DELETE' })).status, 204);
    assert.equal((await server.api(`/api/tasks/${id}`, { method: 'DELETE' })).status, 404);
  });

  test('a reminder in words is set on the task; unreadable words are refused', async () => {
    const { id } = await server.ok('/api/tasks', {
      method: 'POST',
      body: { title: 'Сдать отчёт' },
    });
    const reminder = await server.ok(`/api/tasks/${id}/reminder`, {
      method: 'POST',
      body: { when: 'через 2 часа' },
    });
    assert.equal(
      Date.parse(reminder.remind_at),
      Math.floor((server.now + 120 * MINUTE) / 1000) * 1000,
    );
    const task = (await server.ok('/api/tasks')).find((t) => t.id === id);
    assert.deepEqual([task.remind_id, task.remind_at], [reminder.id, reminder.remind_at]);
    const bad = await server.api(`/api/tasks/${id}/reminder`, {
      method: 'POST',
      body: { when: 'когда-нибудь' },
    });
    assert.equal(bad.status, 422);
  });
});

describe('reminders', () => {
  test('snoozing moves a due reminder half an hour ahead; dismissing removes it', async () => {
    const due = (await server.ok('/api/reminders')).find((r) => r.due && !r.task_done);
    const snoozed = await server.ok(`/api/reminders/${due.id}/snooze`, {
      method: 'POST',
      body: { minutes: 30 },
    });
    assert.equal(
      Date.parse(snoozed.remind_at),
      Math.floor((server.now + 30 * MINUTE) / 1000) * 1000,
    );
    assert.equal(snoozed.due, false);
    assert.equal(
      (
        await server.api(`/api/reminders/${due.id}/snooze`, {
          method: 'POST',
          body: { minutes: 0 },
        })
      ).status,
      422,
    );
    await server.ok(`/api/reminders/${due.id}/dismiss`, { method: 'POST' });
    assert.ok(!(await server.ok('/api/reminders')).some((r) => r.id === due.id));
    assert.equal(
      (await server.api(`/api/reminders/${due.id}/dismiss`, { method: 'POST' })).status,
      404,
    );
  });

  test('a reminder of a finished task says so', async () => {
    const reminders = await server.ok('/api/reminders');
    assert.ok(reminders.some((r) => r.task_done === true));
    assert.ok(reminders.some((r) => r.said));
  });
});

describe('calendar', () => {
  test('a week holds recurring, optional and clashing meetings; a bad range is refused', async () => {
    const week = await server.ok(`/api/calendar/events?start=${today()}&days=7`);
    assert.equal(week.ok, true);
    assert.ok(week.events.some((e) => e.recurring && e.recurrence_id));
    assert.ok(
      week.events.some((e) => e.uid === null),
      'an event without uid',
    );
    assert.ok(
      week.events.some((e) => e.end === null),
      'an event without end',
    );
    assert.ok(
      week.events.some((e) => e.note),
      'a meeting with a note',
    );
    assert.ok(
      week.events.some((e) => e.optional && e.summary.startsWith('Инструктаж')),
      'a meeting moved to the secondary list',
    );
    assert.ok(
      week.events.some((e) => e.overlap !== null),
      'a clash',
    );
    for (const query of ['start=2025-02-30&days=1', 'start=today', `start=${today()}&days=0`]) {
      assert.equal((await server.api(`/api/calendar/events?${query}`)).status, 422, query);
    }
  });

  test('a note and the secondary mark stay with the event; deleting one occurrence keeps the series', async () => {
    const events = (await server.ok(`/api/calendar/events?start=${today()}&days=14`)).events;
    const target = events.find((e) => e.uid && !e.optional && !e.all_day && !e.recurring);
    await server.ok('/api/calendar/prefs', {
      method: 'POST',
      body: { uid: target.uid, start: target.start, note: 'Взять смету' },
    });
    await server.ok('/api/calendar/prefs', {
      method: 'POST',
      body: { uid: target.uid, start: target.start, optional: true },
    });
    const again = (await server.ok(`/api/calendar/events?start=${today()}&days=14`)).events.find(
      (e) => e.uid === target.uid && e.start === target.start,
    );
    assert.deepEqual([again.note, again.optional, again.overlap], ['Взять смету', true, null]);

    const series = events.filter((e) => e.recurring && e.summary === 'Планёрка');
    await server.ok('/api/calendar/events/delete', {
      method: 'POST',
      body: {
        href: series[0].href,
        start: series[0].start,
        recurrence_id: series[0].recurrence_id,
        series: false,
      },
    });
    const left = (await server.ok(`/api/calendar/events?start=${today()}&days=14`)).events.filter(
      (e) => e.summary === 'Планёрка',
    );
    assert.equal(left.length, series.length - 1);
    await server.ok('/api/calendar/events/delete', {
      method: 'POST',
      body: {
        href: series[1].href,
        start: series[1].start,
        recurrence_id: series[1].recurrence_id,
        series: true,
      },
    });
    assert.equal(
      (await server.ok(`/api/calendar/events?start=${today()}&days=14`)).events.filter(
        (e) => e.summary === 'Планёрка',
      ).length,
      0,
    );
    const gone = await server.api('/api/calendar/events/delete', {
      method: 'POST',
      body: { href: series[1].href, start: series[1].start, series: true },
    });
    assert.equal(gone.status, 404);
  });

  test('a task with a deadline can be put into the calendar once', async () => {
    const { id } = await server.ok('/api/tasks', {
      method: 'POST',
      body: { title: 'Сверка журналов', due_text: 'завтра в 16:00' },
    });
    const first = await server.ok(`/api/calendar/tasks/${id}`, { method: 'POST' });
    const second = await server.ok(`/api/calendar/tasks/${id}`, { method: 'POST' });
    assert.equal(first.uid, second.uid);
    assert.equal(first.task.calendar_uid, first.uid);
    const { id: undated } = await server.ok('/api/tasks', {
      method: 'POST',
      body: { title: 'Без срока' },
    });
    assert.equal(
      (await server.api(`/api/calendar/tasks/${undated}`, { method: 'POST' })).status,
      422,
    );
  });
});

describe('jobs', () => {
  test('a running job advances with time and the waiting one starts after it', async () => {
    const jobs = await server.ok('/api/jobs?limit=10');
    const running = jobs.find((j) => j.status === 'running');
    assert.ok(running.progress_current > 0 && running.progress_current < running.progress_total);
    assert.ok(
      jobs.some((j) => j.status === 'queued') &&
        jobs.some((j) => j.status === 'failed' && j.error) &&
        jobs.some((j) => j.status === 'paused'),
    );
    assert.equal((await server.ok('/api/models/activity')).type, running.type);
    server.now += 60 * MINUTE;
    const later = await server.ok('/api/jobs?limit=10');
    assert.equal(later.find((j) => j.id === running.id).status, 'done');
    assert.equal(later.find((j) => j.type === 'email_index').status, 'done');
  });

  test('a mail sync brings new letters; starting a running type answers the same job', async () => {
    const before = (await server.ok('/api/emails?direction=inbound&threaded=false&limit=500'))
      .length;
    const job = await server.ok('/api/jobs/imap_sync/start', { method: 'POST' });
    assert.equal(job.status, 'running');
    assert.equal((await server.ok('/api/jobs/imap_sync/start', { method: 'POST' })).id, job.id);
    server.now += 10_000;
    const done = (await server.ok('/api/jobs?limit=20')).find((j) => j.id === job.id);
    assert.deepEqual([done.status, done.message], ['done', 'Новых писем: 2']);
    assert.equal(
      (await server.ok('/api/emails?direction=inbound&threaded=false&limit=500')).length,
      before + 2,
    );
    assert.equal((await server.api('/api/jobs/format_disk/start', { method: 'POST' })).status, 404);
  });
});

test('settings: the folders and nav order are read; values out of range are refused', async () => {
  const { settings, account } = await server.ok('/api/settings');
  assert.ok(account.sync_folders.length > 2);
  assert.deepEqual(settings['ui.nav_order'], []);
  const saved = await server.ok('/api/settings', {
    method: 'PUT',
    body: { 'ui.nav_order': ['/mail', '/board'] },
  });
  assert.deepEqual(saved.settings['ui.nav_order'], ['/mail', '/board']);
  const bad = await server.api('/api/settings', {
    method: 'PUT',
    body: { 'rag.top_k': 99, 'ui.nav_order': ['/'] },
  });
  assert.equal(bad.status, 422);
  assert.deepEqual((await server.ok('/api/settings')).settings['ui.nav_order'], [
    '/mail',
    '/board',
  ]);
});
