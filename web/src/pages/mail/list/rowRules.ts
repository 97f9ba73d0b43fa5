// How one row of the letter list reads.

import { parsePerson, type Person } from '@/frame/format/avatar';
import type { MailItem } from '../mailTypes';

export function isUnread(item: MailItem): boolean {
  if (typeof item.thread_unread === 'boolean') return item.thread_unread;
  return !(item.flags ?? []).includes('\\Seen');
}

export const KIND_LABELS: Record<string, string> = {
  personal: 'Переписка',
  bulk: 'Рассылка',
  automated: 'Робот',
  calendar: 'Календарь',
  spam: 'Спам',
};

/** The kind badge's text, or null for personal letters (and letters of no kind). */
export function kindBadge(kind: string | null | undefined): string | null {
  if (!kind || kind === 'personal') return null;
  return KIND_LABELS[kind] ?? kind;
}

export interface SenderColumn {
  /** "→ " before the first recipient of a sent letter. */
  arrow: boolean;
  shown: string;
  title: string;
  /** Whose avatar the row shows. */
  avatar: Person;
  others: string[];
}

export function senderColumn(item: MailItem): SenderColumn {
  if (item.direction === 'sent') {
    const [first = '—', ...rest] = item.to_addrs ?? [];
    return { arrow: true, shown: first, title: first, avatar: parsePerson(first), others: rest };
  }
  const name = item.from_name?.trim() || '';
  const address = item.from_addr?.trim() || '';
  const shown = name || address || '—';
  const title = name && address ? `${name} <${address}>` : shown;
  const skip = new Set(['Я', '—', shown, address].map((text) => text.toLowerCase()));
  const others = (item.thread_participants ?? []).filter(
    (person) => person.trim() !== '' && !skip.has(person.trim().toLowerCase()),
  );
  return {
    arrow: false,
    shown,
    title,
    avatar: { name: name || null, address: address || null },
    others,
  };
}
