import { describe, expect, test } from 'vitest';
import type { CorpusDocument } from '@/api/resources/corpus';
import { resolveConflict } from './conflict';
import { canConfirm, canRetry, pagerState } from './corpusRules';

describe('the pager', () => {
  test.each([
    [0, 20, 45, { first: 1, last: 20, total: 45, canBack: false, canForward: true }],
    [20, 20, 45, { first: 21, last: 40, total: 45, canBack: true, canForward: true }],
    [40, 5, 45, { first: 41, last: 45, total: 45, canBack: true, canForward: false }],
    [20, 20, 40, { first: 21, last: 40, total: 40, canBack: true, canForward: false }],
  ])('at offset %i with %i rows of %i', (offset, shown, total, state) => {
    expect(pagerState(offset, shown, total, 20)).toEqual(state);
  });

  test('is hidden while everything fits on one page', () => {
    expect(pagerState(0, 20, 20, 20)).toBeNull();
  });
});

const doc = (over: Partial<CorpusDocument>) =>
  ({ status: 'ready', excluded: false, ...over }) as CorpusDocument;
const idle = { actionRunning: false, editing: false, corpusJobRunning: false };

describe('document actions', () => {
  test('only a ready document can be confirmed', () => {
    expect(canConfirm(doc({}))).toBe(true);
    expect(canConfirm(doc({ status: 'error' }))).toBe(false);
    expect(canConfirm(doc({ status: 'pending' }))).toBe(false);
  });

  test.each([
    [{}, idle, true],
    [{ excluded: true }, idle, false],
    [{}, { ...idle, editing: true }, false],
    [{}, { ...idle, corpusJobRunning: true }, false],
    [{}, { ...idle, actionRunning: true }, false],
  ])('retry of %j while %j: %s', (over, blockers, allowed) => {
    expect(canRetry(doc(over), blockers)).toBe(allowed);
  });
});

describe('a refused save of the observations', () => {
  test.each([
    ['base', 'mine', 'mine', { kind: 'same' }],
    ['base', 'mine', 'base', { kind: 'resave' }],
    ['base', 'mine', 'theirs', { kind: 'conflict', theirs: 'theirs' }],
    ['', 'mine', 'base', { kind: 'conflict', theirs: 'base' }],
  ])('loaded %j, typed %j, server now %j', (base, mine, latest, outcome) => {
    expect(resolveConflict(base, mine, latest)).toEqual(outcome);
  });
});
