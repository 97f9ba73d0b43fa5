import { describe, expect, test } from 'vitest';
import { searchParams, type SearchHit } from '@/api/resources/search';
import { canSearch, EMPTY_FIELDS, fragment, matchReasons, searchQuery } from './searchRules';

const hit = (ranks: Partial<SearchHit>): SearchHit => ({
  email_id: 'e1',
  subject: null,
  date: null,
  direction: null,
  sender: null,
  chunk_text: '',
  metadata_rank: 0,
  text_rank: 0,
  vector_rank: 0,
  ...ranks,
});

describe('search rules', () => {
  test.each([
    ['a', false],
    ['  a  ', false],
    ['ab', true],
    [' ОГЭ ', true],
  ])('query %j may be sent: %s', (query, allowed) => {
    expect(canSearch({ ...EMPTY_FIELDS, query })).toBe(allowed);
  });

  test('filters of spaces are not sent; set ones are trimmed; dates pass as typed', () => {
    const query = searchQuery({
      query: '  выпускной ',
      sender: '   ',
      recipient: ' Павлов ',
      direction: 'sent',
      dateFrom: '2025-03-01',
      dateTo: '',
    });
    expect(query).toEqual({
      query: 'выпускной',
      sender: '',
      recipient: 'Павлов',
      direction: 'sent',
      date_from: '2025-03-01',
      date_to: null,
    });
    expect(searchParams(query)).toBe(
      'q=%D0%B2%D1%8B%D0%BF%D1%83%D1%81%D0%BA%D0%BD%D0%BE%D0%B9&recipient=%D0%9F%D0%B0%D0%B2%D0%BB%D0%BE%D0%B2&direction=sent&date_from=2025-03-01',
    );
  });

  test.each([
    [{}, []],
    [{ metadata_rank: 3 }, ['тема или адреса']],
    [{ text_rank: 1, vector_rank: 2 }, ['текст письма', 'похожее по смыслу']],
    [
      { metadata_rank: 1, text_rank: 1, vector_rank: 1 },
      ['тема или адреса', 'текст письма', 'похожее по смыслу'],
    ],
  ])('ranks %o explain the match as %j', (ranks, reasons) => {
    expect(matchReasons(hit(ranks))).toEqual(reasons);
  });

  test('a fragment is cut at 280 characters without an ellipsis, emoji counted whole', () => {
    expect(fragment('а'.repeat(280))).toBe('а'.repeat(280));
    expect(fragment('б'.repeat(281))).toBe('б'.repeat(280));
    expect(fragment('😀'.repeat(300))).toBe('😀'.repeat(280));
  });
});
