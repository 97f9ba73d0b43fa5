import { describe, expect, it } from 'vitest';
import type { MailItem } from '../mailTypes';
import {
  appendPage,
  DEFAULT_FILTERS,
  listPath,
  mergeFirstPage,
  PAGE_SIZE,
  reuseUnchanged,
  unreadCountPath,
} from './listQuery';
import { isUnread, kindBadge, senderColumn } from './rowRules';

const item = (id: string, patch: Partial<MailItem> = {}): MailItem => ({
  id,
  subject: null,
  preview: null,
  from_name: null,
  from_addr: null,
  to_addrs: [],
  direction: 'inbound',
  kind: 'personal',
  flags: [],
  received_at: null,
  sent_at: null,
  ...patch,
});
const ids = (items: MailItem[]) => items.map((i) => i.id);
const range = (from: number, to: number) =>
  Array.from({ length: to - from }, (_, i) => item(`m${from + i}`));

describe('list query', () => {
  it('sends only the filters that narrow the list', () => {
    expect(listPath(DEFAULT_FILTERS, 0)).toBe(
      '/api/emails?limit=100&offset=0&kind=personal&direction=inbound',
    );
    const all = { side: 'all', kind: 'all', folder: 'INBOX/Работа', q: '  счёт ', unread: true };
    expect(listPath(all as typeof DEFAULT_FILTERS, 200)).toBe(
      '/api/emails?limit=100&offset=200&folder=INBOX%2F%D0%A0%D0%B0%D0%B1%D0%BE%D1%82%D0%B0&q=%D1%81%D1%87%D1%91%D1%82&unread=true',
    );
    expect(unreadCountPath({ ...DEFAULT_FILTERS, unread: true }, 0)).toBe(
      '/api/emails/unread-count?limit=100&offset=0&kind=personal&direction=inbound&unread=true',
    );
  });
});

describe('pages', () => {
  it('appends only letters not shown yet', () => {
    expect(ids(appendPage([item('a'), item('b')], [item('b'), item('c')]))).toEqual([
      'a',
      'b',
      'c',
    ]);
  });

  it('keeps pages loaded after the first across a quiet refresh', () => {
    const shown = range(0, 250);
    const fresh = [item('new'), ...range(0, PAGE_SIZE - 1)];
    const merged = mergeFirstPage(shown, fresh);
    expect(merged).toHaveLength(251);
    expect(ids(merged).slice(0, 2)).toEqual(['new', 'm0']);
    expect(ids(merged).at(-1)).toBe('m249');
  });

  it('replaces the list when only one page was shown or the fresh page is short', () => {
    expect(ids(mergeFirstPage(range(0, 100), range(5, 105)))).toEqual(ids(range(5, 105)));
    expect(ids(mergeFirstPage(range(0, 250), range(0, 40)))).toEqual(ids(range(0, 40)));
  });

  it('keeps the shown objects of letters a refresh brings back unchanged', () => {
    const shown = [item('a', { subject: 'Смета' }), item('b')];
    const fresh = [item('new'), item('a', { subject: 'Смета' }), item('b', { flags: ['\\Seen'] })];
    const merged = reuseUnchanged(shown, fresh);
    expect(merged[0]).toBe(fresh[0]);
    expect(merged[1]).toBe(shown[0]);
    expect(merged[2]).toBe(fresh[2]);
  });
});

describe('rows', () => {
  it.each([
    ['thread unread wins over flags', { thread_unread: true, flags: ['\\Seen'] }, true],
    ['thread read wins over flags', { thread_unread: false, flags: [] }, false],
    ['no thread state and no seen flag', { thread_unread: null, flags: ['\\Answered'] }, true],
    ['no thread state, seen', { flags: ['\\Seen'] }, false],
  ])('%s', (_name, patch, unread) => {
    expect(isUnread(item('x', patch as Partial<MailItem>))).toBe(unread);
  });

  it('labels every kind but personal', () => {
    expect([null, 'personal', 'bulk', 'spam', 'odd'].map(kindBadge)).toEqual([
      null,
      null,
      'Рассылка',
      'Спам',
      'odd',
    ]);
  });

  it('counts the other participants of an inbound thread', () => {
    const column = senderColumn(
      item('x', {
        from_name: 'Ольга',
        from_addr: 'olga@corp.ru',
        thread_participants: ['Я', 'Ольга', 'olga@corp.ru', '—', 'Пётр', 'anna@corp.ru'],
      }),
    );
    expect(column).toMatchObject({
      arrow: false,
      shown: 'Ольга',
      title: 'Ольга <olga@corp.ru>',
      others: ['Пётр', 'anna@corp.ru'],
    });
  });

  it('shows the first recipient of a sent letter and counts the rest', () => {
    const column = senderColumn(
      item('x', { direction: 'sent', to_addrs: ['a@b.ru', 'c@d.ru', 'e@f.ru'] }),
    );
    expect(column).toMatchObject({ arrow: true, shown: 'a@b.ru', others: ['c@d.ru', 'e@f.ru'] });
  });

  it('falls back to the address, then a dash', () => {
    expect(senderColumn(item('x', { from_addr: 'a@b.ru' })).title).toBe('a@b.ru');
    expect(senderColumn(item('x')).shown).toBe('—');
  });
});
