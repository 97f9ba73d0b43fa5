import type { ComponentType } from 'react';

type PageModule = { default: ComponentType };

// Each page lives in pages/<name>/<Name>Page.tsx and is its own chunk, loaded when its route
// is first opened. A section whose page has not been written yet gets no route and no
// navigation entry, so the menu never leads to an empty screen.
const modules = import.meta.glob<PageModule>('../../pages/*/*Page.tsx');

export interface PageRoute {
  /** The section's navigation path. */
  section: string;
  /** Route paths served by the page, relative to the root. */
  paths: string[];
  load: () => Promise<PageModule>;
}

const TABLE: { section: string; paths: string[]; file: string }[] = [
  { section: '/', paths: ['/'], file: 'summary/SummaryPage' },
  { section: '/chat', paths: ['/chat'], file: 'chat/ChatPage' },
  {
    section: '/mail',
    paths: ['/mail', '/mail/new', '/mail/drafts', '/mail/:id'],
    file: 'mail/MailPage',
  },
  { section: '/search', paths: ['/search'], file: 'search/SearchPage' },
  { section: '/context', paths: ['/context'], file: 'context/ContextPage' },
  { section: '/cases', paths: ['/cases'], file: 'cases/CasesPage' },
  { section: '/board', paths: ['/board'], file: 'board/BoardPage' },
  { section: '/calendar', paths: ['/calendar'], file: 'calendar/CalendarPage' },
  { section: '/jobs', paths: ['/jobs'], file: 'jobs/JobsPage' },
  { section: '/settings', paths: ['/settings'], file: 'settings/SettingsPage' },
];

export const PAGE_ROUTES: PageRoute[] = TABLE.flatMap(({ section, paths, file }) => {
  const key = `../../pages/${file}.tsx`;
  return Object.hasOwn(modules, key) ? [{ section, paths, load: modules[key] }] : [];
});

export const AVAILABLE_SECTIONS = new Set(PAGE_ROUTES.map((route) => route.section));
