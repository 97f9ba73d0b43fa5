import { describe, expect, test } from 'vitest';
import { fakeServer, json } from '@/test/fakeServer';
import { fetchCalendar, parseEvent } from './calendar';
import { fetchJobs } from './jobs';
import { providerOf, type Model } from './models';
import { changedSettings, fetchLessons } from './settings';
import { ShapeError } from './shape';
import { fetchTasks, parseReminder, parseTask } from './tasks';

describe('records checked at the boundary', () => {
  test('a task without id or title is refused; other fields fall back', () => {
    expect(() => parseTask({ title: 'x' })).toThrow(ShapeError);
    expect(() => parseTask({ id: 1, title: 7 })).toThrow(ShapeError);
    expect(
      parseTask({ id: 4, title: 'Позвонить', category: 'someday', source_email_id: 12 }),
    ).toMatchObject({
      category: 'medium',
      status: 'inbox',
      personal: false,
      source_email_id: '12',
    });
  });

  test('a list keeps its good rows and refuses an answer that is no list', async () => {
    fakeServer({ '/api/tasks': [{ id: 1, title: 'a' }, { title: 'no id' }, 'junk'] });
    expect((await fetchTasks()).map((task) => task.id)).toEqual([1]);
    fakeServer({ '/api/tasks': { tasks: [] } });
    await expect(fetchTasks()).rejects.toThrow('Сервер прислал ответ в неожиданном виде');
  });

  test('a reminder without a readable time is refused', () => {
    expect(() => parseReminder({ id: 1, title: 'a', remind_at: 'скоро' })).toThrow(ShapeError);
  });

  test.each([
    [3, 3],
    ['g1', 'g1'],
    [true, true],
    [false, null],
    [null, null],
    ['', null],
  ])('overlap %j reads as %j', (value, expected) => {
    expect(parseEvent({ start: '2026-05-14T10:00:00Z', overlap: value }).overlap).toBe(expected);
  });

  test('jobs come as a list or wrapped in {jobs}', async () => {
    const job = { id: 1, type: 'imap_sync', status: 'running' };
    fakeServer({ '/api/jobs?limit=5': { jobs: [job] } });
    expect((await fetchJobs(5))[0]).toMatchObject({ type: 'imap_sync', status: 'running' });
  });

  test('lessons: an answer that is no list counts as none', async () => {
    fakeServer({ '/api/lessons': { detail: 'x' } });
    expect(await fetchLessons()).toEqual([]);
  });
});

describe('polled reads', () => {
  test('an unchanged answer gives back the same runs; a changed one a new reading', async () => {
    const run = { id: 'a', type: 'imap_sync', status: 'running', progress_current: 1 };
    fakeServer({ '/api/jobs?limit=50': [run] });
    const first = await fetchJobs(50);
    expect(await fetchJobs(50)).toBe(first);
    fakeServer({ '/api/jobs?limit=50': [{ ...run, progress_current: 2 }] });
    expect((await fetchJobs(50))[0].progress_current).toBe(2);
  });
});

describe('calls', () => {
  test('a failed calendar load reads as an unavailable calendar', async () => {
    const server = fakeServer({ '/api/calendar/events': { detail: 'CalDAV не отвечает' } });
    server.on('/api/calendar/events', () => json({ detail: 'CalDAV не отвечает' }, 502));
    expect(await fetchCalendar('2026-05-14', 7)).toEqual({
      ok: false,
      error: 'Календарь недоступен',
      events: [],
    });
    expect(new URL(server.requests[0].url).search).toBe('?start=2026-05-14&days=7');
  });

  test('only the settings that changed are sent', () => {
    expect(
      changedSettings(
        { 'rag.top_k': 8, 'ui.nav_order': ['/mail', '/'], 'sync.enabled': false },
        { 'rag.top_k': 8, 'ui.nav_order': ['/', '/mail'], 'sync.enabled': true },
      ),
    ).toEqual({ 'ui.nav_order': ['/mail', '/'], 'sync.enabled': false });
  });

  test.each([
    ['qwen2.5:14b', 'local'],
    ['gpt-4o', 'openrouter'],
    ['polza::yandexgpt', 'polza'],
    ['openrouter::some-model', 'openrouter'],
  ])('the provider of %s is %s', (name, provider) => {
    const models: Model[] = [
      { name: 'qwen2.5:14b', display_name: 'Qwen', provider: 'local' },
      { name: 'gpt-4o', display_name: 'GPT-4o', provider: 'openrouter' },
    ];
    expect(providerOf(name, models)).toBe(provider);
  });
});
