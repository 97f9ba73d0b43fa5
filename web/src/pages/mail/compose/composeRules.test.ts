import { describe, expect, it } from 'vitest';
import { addChip, entryToAdd, isValidAddress, splitTyped } from './addressRules';
import { addFiles, filesSummary, limitProblem, MAX_TOTAL_BYTES } from './fileRules';

describe('address chips', () => {
  it.each([
    ['a@b.ru', true],
    ['  Ivan.Petrov@mail.example.com ', true],
    ['a@b', false],
    ['a b@c.ru', false],
    ['a@b@c.ru', false],
    ['a,b@c.ru', false],
    ['иван@почта.рф', true],
    ['', false],
  ])('%j is an address: %s', (text, valid) => {
    expect(isValidAddress(text)).toBe(valid);
  });

  it('keeps chips lower-cased and unique', () => {
    expect(addChip(addChip([], 'A@B.ru'), 'a@b.RU')).toEqual(['a@b.ru']);
    expect(addChip(['x@y.ru'], '  ')).toEqual(['x@y.ru']);
  });

  const hint = { address: 'olga@corp.ru', name: 'Ольга' };
  it.each([
    ['a half-typed name takes the suggestion', 'оль', hint, 'olga@corp.ru'],
    ['a full address wins over the suggestion', 'x@y.ru', hint, 'x@y.ru'],
    ['a full address without suggestions', ' x@y.ru ', null, 'x@y.ru'],
    ['nothing to add', 'оль', null, null],
  ])('%s', (_name, typed, suggestion, expected) => {
    expect(entryToAdd(typed, suggestion)).toBe(expected);
  });

  it('splits a pasted list into addresses and leftovers', () => {
    expect(splitTyped('a@b.ru, c@d.ru;e@f.ru  ольга')).toEqual({
      addresses: ['a@b.ru', 'c@d.ru', 'e@f.ru'],
      rest: 'ольга',
    });
  });
});

describe('attachment limits', () => {
  const file = (name: string, size: number) => ({ name, size });

  it('skips a file with the same name and size', () => {
    const files = addFiles([file('a.pdf', 10)], [file('a.pdf', 10), file('a.pdf', 11)]);
    expect(files).toEqual([file('a.pdf', 10), file('a.pdf', 11)]);
  });

  it('names the broken limit in the summary', () => {
    localStorage.setItem('morvessa_lang', 'ru');
    expect(filesSummary([file('a', 1536)])).toBe('1 · 1,5 КБ');
    const big = [file('a', MAX_TOTAL_BYTES), file('b', 1)];
    expect(limitProblem(big)).toBe('size');
    expect(filesSummary(big)).toBe('2 · 20 МБ — больше 20 МБ не уйдёт');
    const many = Array.from({ length: 11 }, (_, i) => file(`f${i}`, 1));
    expect(filesSummary(many)).toBe('11 · 11 Б — не больше 10 файлов');
    expect(limitProblem([file('a', MAX_TOTAL_BYTES)])).toBeNull();
  });
});
