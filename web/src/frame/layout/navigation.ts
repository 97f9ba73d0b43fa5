import type { IconName } from '../components/Icon';

export interface NavEntry {
  path: string;
  label: string;
  icon: IconName;
}

export const NAV_ORDER_EVENT = 'morvessa:nav-order';

/** Every section of the application in its default order. */
export const NAVIGATION: readonly NavEntry[] = [
  { path: '/', label: 'Сводка', icon: 'grid' },
  { path: '/chat', label: 'Чат', icon: 'chat' },
  { path: '/mail', label: 'Почта', icon: 'mail' },
  { path: '/search', label: 'Поиск по почте', icon: 'search' },
  { path: '/context', label: 'Мой контекст', icon: 'user' },
  { path: '/cases', label: 'Обращения', icon: 'inbox' },
  { path: '/board', label: 'Задачки', icon: 'tasks' },
  { path: '/calendar', label: 'Календарь', icon: 'clock' },
  { path: '/jobs', label: 'Операции', icon: 'database' },
  { path: '/settings', label: 'Настройки', icon: 'settings' },
];

/** The phone tab bar holds these, in this order; the rest live in the "Ещё" sheet. */
export const TAB_PATHS = ['/', '/mail', '/calendar', '/board'];

/** Reads a custom order (a list of paths) out of anything; null when it is not one. */
export function parseNavOrder(value: unknown): string[] | null {
  if (!Array.isArray(value)) return null;
  return value.filter((item): item is string => typeof item === 'string');
}

/** The listed paths first, in their order; every other entry after them in default order. */
export function orderNavigation(
  entries: readonly NavEntry[],
  order: readonly string[] | null,
): NavEntry[] {
  if (!order || order.length === 0) return [...entries];
  const listed: NavEntry[] = [];
  for (const path of order) {
    const entry = entries.find((item) => item.path === path);
    if (entry && !listed.includes(entry)) listed.push(entry);
  }
  return [...listed, ...entries.filter((entry) => !listed.includes(entry))];
}

/** The entry a path belongs to: equal to it, or below it after a "/" ("/" matches only itself). */
export function entryForPath(
  pathname: string,
  entries: readonly NavEntry[] = NAVIGATION,
): NavEntry | undefined {
  return entries.find((entry) =>
    entry.path === '/'
      ? pathname === '/'
      : pathname === entry.path || pathname.startsWith(`${entry.path}/`),
  );
}

const UNTITLED_SECTIONS = new Set(['', 'cases', 'board', 'calendar', 'jobs', 'settings']);

/**
 * The desktop title bar's text: the current section's label, "Morvessa" on the login page or
 * outside every section, and nothing for pages that carry their own large header.
 */
export function titleBarTitle(pathname: string): string | null {
  const first = pathname.split('/')[1] ?? '';
  if (UNTITLED_SECTIONS.has(first)) return null;
  return entryForPath(pathname)?.label ?? 'Morvessa';
}
