import { describe, expect, it } from 'vitest';
import { NAVIGATION, orderNavigation, titleBarTitle } from './navigation';
import { jobTypeLabel } from './jobLabels';

describe('navigation order', () => {
  it('puts the listed paths first and keeps the rest in default order', () => {
    const paths = orderNavigation(NAVIGATION, ['/board', '/mail']).map((entry) => entry.path);
    expect(paths).toEqual([
      '/board',
      '/mail',
      '/',
      '/chat',
      '/search',
      '/context',
      '/cases',
      '/calendar',
      '/jobs',
      '/settings',
    ]);
  });

  it('ignores unknown and repeated paths', () => {
    const paths = orderNavigation(NAVIGATION, ['/nowhere', '/jobs', '/jobs']).map((e) => e.path);
    expect(paths[0]).toBe('/jobs');
    expect(paths).toHaveLength(NAVIGATION.length);
  });
});

describe('title bar title', () => {
  it.each([
    ['/login', 'Morvessa'],
    ['/mail', 'Почта'],
    ['/mail/42', 'Почта'],
    ['/mailbox', 'Morvessa'],
    ['/chat', 'Чат'],
    ['/search', 'Поиск по почте'],
    ['/', null],
    ['/board', null],
    ['/settings', null],
    ['/cases/7', null],
  ])('%s → %s', (path, title) => {
    expect(titleBarTitle(path)).toBe(title);
  });
});

describe('job labels', () => {
  it('names known types and shows unknown ones raw', () => {
    expect(jobTypeLabel('imap_sync')).toBe('Синхронизация почты');
    expect(jobTypeLabel('toString')).toBe('toString');
    expect(jobTypeLabel('new_kind')).toBe('new_kind');
  });
});
