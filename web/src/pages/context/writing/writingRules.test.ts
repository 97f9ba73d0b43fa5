import { describe, expect, test } from 'vitest';
import { importReport, looksBinary, parseJsonl } from './jsonlImport';
import { playbookSize, playbookToc } from './playbook';
import { typeBadges } from './sampleTypes';

describe('the playbook', () => {
  test.each([
    ['## 1. Тон\n## **2. Структура**\n### Мелочь', ['Тон', 'Структура']],
    ['  ##   **Конфиденциальность**  ', ['Конфиденциальность']],
    ['### Только третий уровень\n#### и четвёртый', []],
    ['##без пробела\n#Один\n## ', []],
    ['## 12. Раздел с номером 3. внутри', ['Раздел с номером 3. внутри']],
  ])('%j has the table of contents %j', (text, toc) => {
    expect(playbookToc(text)).toEqual(toc);
  });

  test('counts sections, lines and characters', () => {
    expect(playbookSize('## А\nтекст\n## Б')).toEqual({ sections: 2, lines: 3, characters: 15 });
  });
});

describe('a JSONL file of samples', () => {
  test('parses the good lines and numbers the broken ones from 1', () => {
    const file = '{"id":1,"text":"a"}\n\n{broken\n  \n{"id":2,"text":"b"}\r\nnot json\n';
    const { rows, broken } = parseJsonl(file);
    expect(rows).toEqual([
      { id: 1, text: 'a' },
      { id: 2, text: 'b' },
    ]);
    expect(broken).toEqual([3, 6]);
  });

  test('a binary file is told apart from text', () => {
    expect(looksBinary('PK\u0003\u0004\u0000\u0000')).toBe(true);
    expect(looksBinary('{"id":1}')).toBe(false);
  });

  test.each([
    [{ imported: 3, total: 10, skipped: 0 }, 0, 'Загружено 3, всего в корпусе 10'],
    [
      { imported: 3, total: 10, skipped: 2 },
      1,
      'Загружено 3, всего в корпусе 10, пропущено без id/text: 2, нечитаемых строк: 1',
    ],
    [
      { imported: 0, total: 0, skipped: 0 },
      4,
      'Загружено 0, всего в корпусе 0, нечитаемых строк: 4',
    ],
  ])('reports %j with %i broken lines', (result, broken, text) => {
    expect(importReport(result, broken)).toBe(text);
  });
});

test('sample type badges go by count, with Russian nouns and raw unknown types', () => {
  expect(
    typeBadges({ greeting: 2, full_letter: 5, closing: 1, custom_kind: 3, signature: 22 }),
  ).toEqual(['22 подписи', '5 писем', '3 custom_kind', '2 приветствия', '1 концовка']);
});
