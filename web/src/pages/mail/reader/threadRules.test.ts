import { describe, expect, it } from 'vitest';
import type { Letter, ThreadItem } from '../mailTypes';
import { answered, initiallyOpen, latestInbound, threadSender } from './threadRules';

const item = (id: string, patch: Partial<ThreadItem> = {}): ThreadItem => ({
  id,
  direction: 'inbound',
  from_name: null,
  from_addr: null,
  to_addrs: [],
  cc_addrs: [],
  preview: null,
  attachments: 0,
  sent_at: null,
  unread: false,
  current: false,
  deleted: false,
  ...patch,
});

describe('thread', () => {
  const thread = [
    item('a', { unread: true }),
    item('b', { current: true }),
    item('c', { direction: 'sent' }),
    item('d'),
  ];

  it('opens the current, the unread and the newest items', () => {
    expect([...initiallyOpen(thread)].sort()).toEqual(['a', 'b', 'd']);
    expect(initiallyOpen([]).size).toBe(0);
  });

  it('finds the newest other inbound letter', () => {
    expect(latestInbound(thread, 'b')?.id).toBe('d');
    expect(latestInbound([item('x', { current: true })], 'x')).toBeNull();
  });

  it('names senders', () => {
    expect(threadSender(item('x', { direction: 'sent', from_name: 'Иван' }))).toBe('Я');
    expect(threadSender(item('x', { from_addr: 'a@b.ru' }))).toBe('a@b.ru');
    expect(threadSender(item('x'))).toBe('—');
  });

  it('counts as answered by the flag or by another sent letter', () => {
    const letter = { id: 'b', flags: [] } as unknown as Letter;
    expect(answered(letter, thread)).toBe(true);
    expect(answered(letter, [item('b', { current: true })])).toBe(false);
    expect(answered({ ...letter, flags: ['\\Answered'] }, [])).toBe(true);
  });
});
