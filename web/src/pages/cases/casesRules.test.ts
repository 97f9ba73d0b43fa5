import { afterEach, describe, expect, it } from 'vitest';
import type { CaseStats, IncomingRequest } from '@/api/resources/cases';
import { setLanguage } from '@/i18n/language';
import { t } from '@/i18n/translate';
import { appendPage, canShowMore, lengthsLine, tabLabel } from './casesRules';

const stats = (incoming: number): CaseStats => ({
  incoming,
  usable: 0,
  total: 0,
  hidden: 0,
  sources: [],
  minReplyChars: 80,
});

const request = (id: string): IncomingRequest => ({
  id,
  subject: id,
  paired: false,
  received_at: null,
  from_addr: 'a@b.ru',
  preview: '',
  unread: false,
});

afterEach(() => setLanguage('ru'));

describe('showing more requests', () => {
  it.each([
    ['figures not loaded', null, 100, false, false],
    ['100 of 250 shown', stats(250), 100, false, true],
    ['200 of 250 shown', stats(250), 200, false, true],
    ['all 250 shown', stats(250), 250, false, false],
    ['more shown than counted', stats(90), 100, false, false],
    ['the server had nothing more', stats(250), 200, true, false],
    ['nothing came in', stats(0), 0, false, false],
  ])('%s', (_name, figures, shown, exhausted, expected) => {
    expect(canShowMore(figures, shown, exhausted)).toBe(expected);
  });

  it('a further page joins the end without repeating what is shown', () => {
    const shown = ['r1', 'r2', 'r3'].map(request);
    const next = appendPage(shown, ['r3', 'r4'].map(request));
    expect(next.map((r) => r.id)).toEqual(['r1', 'r2', 'r3', 'r4']);
    expect(next[0]).toBe(shown[0]);
  });
});

describe('how a pair and a tab read', () => {
  it.each([
    [1, 21, '1 знак в обращении · 21 знак в ответе'],
    [3, 104, '3 знака в обращении · 104 знака в ответе'],
    [5, 11, '5 знаков в обращении · 11 знаков в ответе'],
    [112, 0, '112 знаков в обращении · 0 знаков в ответе'],
  ])('%i and %i characters', (request, reply, line) => {
    expect(lengthsLine(request, reply, t)).toBe(line);
  });

  it('reads in English', () => {
    setLanguage('en');
    expect(lengthsLine(1, 310, t)).toBe('1 character in the request · 310 characters in the reply');
  });

  it('a tab shows its count once the figures are loaded', () => {
    expect(tabLabel('Все обращения', null)).toBe('Все обращения');
    expect(tabLabel('Все обращения', 132)).toBe('Все обращения · 132');
  });
});
