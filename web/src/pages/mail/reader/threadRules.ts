// Which thread items show and open first, and what the reader's header says about them.

import type { Letter, ThreadItem } from '../mailTypes';

export const newestFirst = (items: ThreadItem[]): ThreadItem[] => [...items].reverse();

/** Open at first: the current letter, every unread item and the newest one. */
export function initiallyOpen(items: ThreadItem[]): Set<string> {
  const open = new Set<string>();
  for (const item of items) if (item.current || item.unread) open.add(item.id);
  if (items.length > 0) open.add(items[items.length - 1].id);
  return open;
}

export function threadSender(item: ThreadItem): string {
  if (item.direction === 'sent') return 'Я';
  return item.from_name?.trim() || item.from_addr?.trim() || '—';
}

export function answered(letter: Letter, thread: ThreadItem[]): boolean {
  if ((letter.flags ?? []).includes('\\Answered')) return true;
  return thread.some((item) => item.direction === 'sent' && !item.current && item.id !== letter.id);
}

/** The newest inbound letter of the thread other than the one shown. */
export function latestInbound(thread: ThreadItem[], currentId: string): ThreadItem | null {
  for (let i = thread.length - 1; i >= 0; i -= 1) {
    const item = thread[i];
    if (item.direction === 'inbound' && item.id !== currentId && !item.current) return item;
  }
  return null;
}
