// Filters of the letter list and how pages of letters come together.

import type { MailItem } from '../mailTypes';

export type Side = 'inbound' | 'sent' | 'all';
export type KindFilter = 'personal' | 'noise' | 'all';

export interface Filters {
  side: Side;
  kind: KindFilter;
  folder: string | null;
  q: string;
  unread: boolean;
}

export const PAGE_SIZE = 100;

export const DEFAULT_FILTERS: Filters = {
  side: 'inbound',
  kind: 'personal',
  folder: null,
  q: '',
  unread: false,
};

function filterParams(filters: Filters): URLSearchParams {
  const params = new URLSearchParams();
  if (filters.folder) params.set('folder', filters.folder);
  if (filters.kind !== 'all') params.set('kind', filters.kind);
  if (filters.side !== 'all') params.set('direction', filters.side);
  const q = filters.q.trim();
  if (q) params.set('q', q);
  if (filters.unread) params.set('unread', 'true');
  return params;
}

export function listPath(filters: Filters, offset: number): string {
  const params = new URLSearchParams({ limit: String(PAGE_SIZE), offset: String(offset) });
  filterParams(filters).forEach((value, key) => params.set(key, value));
  return `/api/emails?${params}`;
}

/** The count is asked with the same query as the page it goes with. */
export function unreadCountPath(filters: Filters, offset: number): string {
  return listPath(filters, offset).replace('/api/emails?', '/api/emails/unread-count?');
}

/** The next page adds only letters not shown yet (the list may have shifted meanwhile). */
export function appendPage(shown: MailItem[], page: MailItem[]): MailItem[] {
  const present = new Set(shown.map((item) => item.id));
  return [...shown, ...page.filter((item) => !present.has(item.id))];
}

/**
 * A quiet refresh fetches only the first page again. When more than a page is shown and the
 * fresh page is full, the letters after its last letter in the old list stay after it, so
 * pages the user already scrolled through do not vanish.
 */
export function mergeFirstPage(shown: MailItem[], fresh: MailItem[]): MailItem[] {
  if (shown.length <= PAGE_SIZE || fresh.length < PAGE_SIZE) return fresh;
  const last = fresh[fresh.length - 1];
  const at = shown.findIndex((item) => item.id === last.id);
  if (at < 0) return fresh;
  return appendPage(fresh, shown.slice(at + 1));
}

/**
 * Letters that a fresh page brings back unchanged keep the objects already shown, so their
 * rows (memoised) are not rendered again by every quiet refresh.
 */
export function reuseUnchanged(shown: MailItem[], fresh: MailItem[]): MailItem[] {
  const before = new Map(shown.map((item) => [item.id, item]));
  return fresh.map((item) => {
    const old = before.get(item.id);
    return old && JSON.stringify(old) === JSON.stringify(item) ? old : item;
  });
}

export const hasMore = (page: unknown[]): boolean => page.length >= PAGE_SIZE;
