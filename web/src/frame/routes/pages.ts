import type { ComponentType } from 'react';

type PageModule = { default: ComponentType };

// Each page lives in pages/<name>/<Name>Page.tsx and is its own chunk, loaded when its route
// is first opened. A section whose page has not been written yet gets no navigation entry, and
// its paths show that the section is not there yet.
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

const written = ({ file }: { file: string }) => Object.hasOwn(modules, `../../pages/${file}.tsx`);

export const PAGE_ROUTES: PageRoute[] = TABLE.filter(written).map(({ section, paths, file }) => ({
  section,
  paths,
  load: modules[`../../pages/${file}.tsx`],
}));

/** Sections without a page yet, with the paths that lead into them. */
export const PENDING_ROUTES: { section: string; paths: string[] }[] = TABLE.filter(
  (row) => !written(row),
).map(({ section, paths }) => ({ section, paths: [...paths, `${section}/*`] }));

export const AVAILABLE_SECTIONS = new Set(PAGE_ROUTES.map((route) => route.section));
