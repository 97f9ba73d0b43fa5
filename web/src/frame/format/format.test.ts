import { afterEach, describe, expect, it, vi } from 'vitest';
import { avatarHue, initials, parsePerson } from './avatar';
import { formatBytes } from './bytes';
import { formatDayHeading, formatFullDate, formatShortDate, formatTime } from './dates';
import { formatDuration, formatSeconds } from './duration';
import { countWithNoun, russianForm } from './plural';

const useEnglish = () => localStorage.setItem('morvessa_lang', 'en');
const useRussian = () => localStorage.setItem('morvessa_lang', 'ru');

afterEach(() => vi.useRealTimers());

describe('plural forms', () => {
  it.each([
    [0, 'задач'],
    [1, 'задача'],
    [2, 'задачи'],
    [4, 'задачи'],
    [5, 'задач'],
    [11, 'задач'],
    [12, 'задач'],
    [14, 'задач'],
    [21, 'задача'],
    [22, 'задачи'],
    [111, 'задач'],
    [112, 'задач'],
    [101, 'задача'],
    [1004, 'задачи'],
  ])('%i → %s', (count, form) => {
    expect(russianForm(count, 'задача', 'задачи', 'задач')).toBe(form);
  });

  it('uses the translated singular for one and the plural otherwise in English', () => {
    useEnglish();
    expect(countWithNoun(1, 'задача', 'задачи', 'задач')).toBe('1 task');
    expect(countWithNoun(3, 'задача', 'задачи', 'задач')).toBe('3 tasks');
    expect(countWithNoun(21, 'задача', 'задачи', 'задач')).toBe('21 tasks');
  });
});

describe('dates', () => {
  const now = new Date(2026, 4, 14, 16, 0);

  it('shows today as time, this year as day and month, older with the year', () => {
    useRussian();
    expect(formatShortDate(new Date(2026, 4, 14, 9, 5), now)).toBe('09:05');
    expect(formatShortDate(new Date(2026, 2, 3, 9, 5), now)).toBe('3 мар.');
    expect(formatShortDate(new Date(2024, 11, 31, 23, 0), now)).toMatch(/31 дек\. 2024/);
  });

  it('uses the 24-hour clock in English too', () => {
    useEnglish();
    expect(formatShortDate(new Date(2026, 4, 14, 21, 7), now)).toBe('21:07');
    expect(formatFullDate(new Date(2026, 0, 2, 18, 30))).toBe('January 2, 2026 at 18:30');
  });

  it('shows a dash for missing or invalid values', () => {
    expect(formatFullDate(null)).toBe('—');
    expect(formatFullDate('not a date')).toBe('—');
    expect(formatShortDate(undefined)).toBe('—');
  });

  it('follows a change of the local zone while the page stays open', () => {
    useRussian();
    const moment = Date.UTC(2026, 0, 2, 6, 0);
    try {
      vi.stubEnv('TZ', 'UTC');
      expect(formatTime(moment)).toBe('06:00');
      vi.stubEnv('TZ', 'Asia/Tokyo');
      expect(formatTime(moment)).toBe('15:00');
    } finally {
      vi.unstubAllEnvs();
    }
  });

  it('names a day as day, long month and weekday', () => {
    useRussian();
    expect(formatDayHeading(new Date(2026, 4, 14))).toBe('14 мая, четверг');
  });
});

describe('durations', () => {
  it.each([
    [0, '0 с'],
    [59, '59 с'],
    [60, '1 мин 0 с'],
    [3599, '59 мин 59 с'],
    [3600, '1 ч 0 мин'],
    [93_784, '26 ч 3 мин'],
  ])('%i s → %s', (seconds, text) => {
    useRussian();
    expect(formatSeconds(seconds)).toBe(text);
  });

  it('measures until now when no end is given, in English units', () => {
    useEnglish();
    vi.useFakeTimers();
    vi.setSystemTime(new Date('2026-05-14T12:00:00Z'));
    expect(formatDuration('2026-05-14T11:58:30Z')).toBe('1 min 30 s');
    expect(formatDuration(null)).toBe('—');
  });
});

describe('byte sizes', () => {
  it.each([
    [0, '0 Б'],
    [1023, '1023 Б'],
    [1024, '1,0 КБ'],
    [1536, '1,5 КБ'],
    [10 * 1024, '10 КБ'],
    [1024 * 1024 * 3.25, '3,3 МБ'],
    [1024 ** 3 * 12.4, '12 ГБ'],
    [1024 ** 4 * 2, '2048 ГБ'],
  ])('%i → %s', (bytes, text) => {
    useRussian();
    expect(formatBytes(bytes).replace(/\u00a0/g, ' ')).toBe(text);
  });

  it('translates units', () => {
    useEnglish();
    expect(formatBytes(1536)).toBe('1.5 KB');
  });
});

describe('avatars', () => {
  it.each([
    ['Иван Петров', 'ИП'],
    ['ivan.petrov@example.org', 'IP'],
    ['anna_k-lee', 'AK'],
    ['Маша', 'МА'],
    ['  x  ', 'X'],
    ['', ''],
  ])('initials of %j are %j', (name, expected) => {
    expect(initials(name)).toBe(expected);
  });

  it.each([
    [
      'Иван Петров <ivan.petrov@example.org>',
      { name: 'Иван Петров', address: 'ivan.petrov@example.org' },
    ],
    ['"Петров, Иван" <ivan@example.org>', { name: 'Петров, Иван', address: 'ivan@example.org' }],
    ['<ivan@example.org>', { name: null, address: 'ivan@example.org' }],
    ['ivan@example.org', { name: null, address: 'ivan@example.org' }],
    ['Иван', { name: 'Иван', address: null }],
  ])('%j names %j', (text, person) => {
    expect(parsePerson(text)).toEqual(person);
  });

  it('derives a stable hue between 186 and 239', () => {
    let h = 0;
    for (const ch of 'ab') h = (h * 31 + ch.charCodeAt(0)) % 360;
    expect(avatarHue('ab')).toBe(186 + (h % 54));
    expect(avatarHue('')).toBe(186);
    for (const address of ['a@b.c', 'someone@example.org', 'Ω@мир.рф']) {
      const hue = avatarHue(address);
      expect(hue).toBeGreaterThanOrEqual(186);
      expect(hue).toBeLessThan(240);
    }
  });
});
