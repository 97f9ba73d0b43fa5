import { describe, expect, test } from 'vitest';
import { changedSettings as changedKeys } from '@/api/resources/settings';
import { afterSave } from './settingsCopies';
import { menuEntries, moveTo, swapWith } from './menuOrder';
import { limitProblem, NUMBER_LIMITS } from './numberFields';

describe('changed keys', () => {
  const saved = {
    'rag.top_k': 8,
    'ui.nav_order': ['/mail', '/'],
    'cases.source_addresses': ['a@x.ru'],
    'x.unknown': { nested: [1, 2] },
  };

  test.each([
    ['nothing changed sends an empty object', {}, {}],
    ['a changed number', { 'rag.top_k': 9 }, { 'rag.top_k': 9 }],
    [
      'a list compared by its JSON text',
      { 'ui.nav_order': ['/', '/mail'] },
      { 'ui.nav_order': ['/', '/mail'] },
    ],
    ['an equal copy of a list is no change', { 'cases.source_addresses': ['a@x.ru'] }, {}],
    ['a key the saved copy lacks', { 'draft.proofread': false }, { 'draft.proofread': false }],
    ['an unknown nested value left alone', { 'x.unknown': { nested: [1, 2] } }, {}],
  ])('%s', (_case, edits, expected) => {
    expect(changedKeys({ ...structuredClone(saved), ...edits }, saved)).toEqual(expected);
  });

  test('the answer replaces the working copy except keys edited while it was on its way', () => {
    const sent = { a: 1, b: 'x', c: true };
    const current = { a: 1, b: 'typed meanwhile', c: true };
    const answer = { a: 2, b: 'x', c: true, server: 'added' };
    expect(afterSave(answer, sent, current)).toEqual({
      a: 2,
      b: 'typed meanwhile',
      c: true,
      server: 'added',
    });
  });
});

describe('number field limits', () => {
  const cases: [string, string, ReturnType<typeof limitProblem>][] = [
    ['sync.interval_seconds', '30', null],
    ['sync.interval_seconds', '29', { kind: 'min', min: 30 }],
    ['sync.interval_seconds', '', { kind: 'empty' }],
    ['sync.interval_seconds', '45.5', { kind: 'step', step: 1 }],
    ['style.rebuild_every_sent', '0', null],
    ['style.rebuild_every_sent', '-1', { kind: 'min', min: 0 }],
    ['rag.sent_boost', '1', null],
    ['rag.sent_boost', '1,3', null],
    ['rag.sent_boost', '4.9', null],
    ['rag.sent_boost', '5.1', { kind: 'max', max: 5 }],
    ['rag.sent_boost', '1.25', { kind: 'step', step: 0.1 }],
    ['rag.sent_boost', '0.9', { kind: 'min', min: 1 }],
    ['style.sample_size', '5000', null],
    ['style.sample_size', '5001', { kind: 'max', max: 5000 }],
    ['rag.candidates', '4', { kind: 'min', min: 5 }],
    ['rag.candidates', '100', null],
    ['rag.top_k', '31', { kind: 'max', max: 30 }],
    ['rag.top_k', 'abc', { kind: 'empty' }],
  ];
  test.each(cases)('%s = "%s"', (key, raw, expected) => {
    expect(limitProblem(NUMBER_LIMITS[key], raw)).toEqual(expected);
  });
});

describe('menu order', () => {
  const paths = (order: string[] | null) => menuEntries(order).map((entry) => entry.path);
  const DEFAULT = [
    '/',
    '/chat',
    '/mail',
    '/search',
    '/cases',
    '/board',
    '/calendar',
    '/jobs',
    '/settings',
  ];

  test.each([
    ['no saved order', null, DEFAULT],
    ['an empty order', [], DEFAULT],
    [
      'two saved paths first, the rest in default order',
      ['/jobs', '/mail'],
      ['/jobs', '/mail', '/', '/chat', '/search', '/cases', '/board', '/calendar', '/settings'],
    ],
    [
      'the context page, unknown and repeated paths are left out',
      ['/settings', '/context', '/nowhere', '/settings'],
      ['/settings', '/', '/chat', '/mail', '/search', '/cases', '/board', '/calendar', '/jobs'],
    ],
  ])('%s', (_case, order, expected) => {
    expect(paths(order)).toEqual(expected);
  });

  test('a dragged row takes the target position; neighbours swap; the ends stay', () => {
    const list = ['a', 'b', 'c', 'd'];
    expect(moveTo(list, 0, 2)).toEqual(['b', 'c', 'a', 'd']);
    expect(moveTo(list, 3, 1)).toEqual(['a', 'd', 'b', 'c']);
    expect(moveTo(list, 1, 9)).toEqual(list);
    expect(swapWith(list, 1, -1)).toEqual(['b', 'a', 'c', 'd']);
    expect(swapWith(list, 3, 1)).toEqual(list);
    expect(swapWith(list, 0, -1)).toEqual(list);
  });
});
