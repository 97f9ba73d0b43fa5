import { describe, expect, it } from 'vitest';
import { keepUnchanged, parseIndexStats, parseJob } from '@/api/resources/jobs';
import { statusBadge } from '@/frame/components/jobStatus';
import { eligibleOf, memoryFigure, noiseOf } from './jobsData';
import { jobConfirmation, jobTypeInfo } from './jobTypes';

const parseJobs = (rows: unknown[]) =>
  rows.flatMap((row) => {
    try {
      return [parseJob(row)];
    } catch {
      return [];
    }
  });

const same = (text: string) => text;

describe('job types', () => {
  it.each([
    ['imap_sync', 'Синхронизация почты', false, false],
    ['imap_resync', 'Пересинхронизация почты', true, true],
    ['email_reclassify', 'Повторный разбор', true, false],
    ['email_reindex', 'Переиндексация с нуля', true, false],
    ['adapter_train', 'Локальное обучение адаптера', false, false],
    ['reply_cases', 'База обращений', false, false],
  ])('%s is "%s", asks first: %s, dangerous: %s', (type, title, asks, danger) => {
    const info = jobTypeInfo(type);
    expect(info.title).toBe(title);
    expect(info.description).not.toBe('');
    expect(jobConfirmation(type, null, same) !== null).toBe(asks);
    expect(info.danger === true).toBe(danger);
  });

  it('an unknown type shows its raw name, no description, and starts without asking', () => {
    expect(jobTypeInfo('defragment_mail')).toEqual({ title: 'defragment_mail', description: '' });
    expect(jobConfirmation('defragment_mail', null, same)).toBeNull();
    // Names of the object's prototype are types like any other.
    expect(jobTypeInfo('constructor').title).toBe('constructor');
  });

  it('the resync question names the letter count only once the figures are loaded', () => {
    const stats = parseIndexStats({ emails_total: 4321 });
    const withCount = jobConfirmation('imap_resync', stats, same)!;
    expect(
      withCount.startsWith('Удалить из базы все письма (4321) и скачать ящик заново?\n\n'),
    ).toBe(true);
    expect(withCount.split('\n\n')).toHaveLength(4);
    expect(withCount.endsWith('— и «Базу обращений».')).toBe(true);
    expect(jobConfirmation('imap_resync', null, same)!).toMatch(
      /^Удалить из базы все письма и скачать ящик заново\?/,
    );
  });
});

describe('run states', () => {
  it.each([
    ['queued', 'В очереди', 'plain', 'clock', false],
    ['running', 'Выполняется', 'accent', 'loader', true],
    ['done', 'Готово', 'success', 'check', false],
    ['failed', 'Ошибка', 'danger', 'alert', false],
    ['paused', 'Приостановлено', 'plain', 'clock', false],
    ['cancelled', 'cancelled', 'plain', 'clock', false],
    ['', '—', 'plain', 'clock', false],
  ])('%s shows "%s"', (status, label, tone, icon, spinning) => {
    expect(statusBadge(status)).toEqual({ label, tone, icon, spinning });
  });
});

describe('reading the answers', () => {
  it('reads odd fields of a run as missing, and negative progress as unknown', () => {
    const jobs = parseJobs([
      { id: 7, type: 'imap_sync', status: 'running', progress_current: -3, progress_total: 4 },
      { id: 'a', type: 'x', status: 5, message: { text: 'нет' }, progress_total: 'много' },
      { id: 'b', type: 'x', status: 'cancelled' },
      { type: 'imap_sync' },
      null,
    ]);
    expect(jobs).toHaveLength(3);
    expect(jobs[0]).toMatchObject({ id: 7, progress_current: null, progress_total: 4 });
    expect(jobs[1]).toMatchObject({ status: '', message: null, progress_total: null });
    // A state the page does not know stays as it came: it is not taken for a queued run.
    expect(jobs[2].status).toBe('cancelled');
  });

  it('index figures fall back to the total without an eligible count; noise leaves out two kinds', () => {
    const stats = parseIndexStats({
      emails_indexed: 90,
      emails_total: 120,
      chunks: 300,
      kinds: { personal: 70, unclassified: 9, bulk: 20, spam: 6, automated: 'x' },
    });
    expect(eligibleOf(stats)).toBe(120);
    expect(noiseOf(stats.kinds)).toBe(26);
    expect(eligibleOf(parseIndexStats({ emails_total: 10, emails_eligible: 8 }))).toBe(8);
  });

  it.each([
    ['not available', { available: false, total_bytes: 5e9, models: [] }, '—'],
    ['nothing loaded', { available: true, total_bytes: 0, models: [] }, '0'],
    ['two models', { available: true, total_bytes: 6.3 * 1024 ** 3, models: [] }, '6,3 ГБ'],
  ])('memory figure: %s', (_name, models, figure) => {
    expect(memoryFigure(models)).toBe(figure);
  });
});

describe('a poll that brings the same runs', () => {
  const runs = () =>
    parseJobs([
      { id: 1, type: 'imap_sync', status: 'done', progress_current: 4, progress_total: 4 },
      { id: 2, type: 'email_index', status: 'running', progress_current: 5, progress_total: 9 },
    ]);

  it('keeps the list itself when nothing changed, and every unchanged run when one did', () => {
    const first = runs();
    expect(keepUnchanged(first, runs())).toBe(first);
    const moved = runs();
    moved[1] = { ...moved[1], progress_current: 6 };
    const merged = keepUnchanged(first, moved);
    expect(merged).not.toBe(first);
    expect(merged[0]).toBe(first[0]);
    expect(merged[1]).toBe(moved[1]);
    // A new run at the top moves the others down: a new list with the old objects.
    const grown = keepUnchanged(first, [
      ...parseJobs([{ id: 3, type: 'x', status: 'queued' }]),
      ...runs(),
    ]);
    expect(grown).toHaveLength(3);
    expect(grown[1]).toBe(first[0]);
  });
});
