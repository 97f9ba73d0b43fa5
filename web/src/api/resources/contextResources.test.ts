import { describe, expect, test } from 'vitest';
import { parseSettings } from './context';
import { parseDocument, parseStats } from './corpus';
import { ShapeError } from './shape';
import { parseOverview, parseRun } from './training';

describe('the context settings', () => {
  test('keep well-formed items with their extra members and drop the others', () => {
    const { about, items, instructions } = parseSettings({
      settings: {
        'profile.about': 'Завуч',
        'profile.context_items': [
          {
            id: 'a',
            kind: 'fact',
            text: 'Ремонт',
            enabled: false,
            valid_until: '2026-01-31',
            note: 1,
          },
          { id: 'b', kind: 'wish', text: 'Неизвестный вид' },
          { kind: 'rule', text: 'Без id' },
          { id: 'c', kind: 'rule', text: 'Правило', valid_until: 20260131 },
        ],
      },
    });
    expect(about).toBe('Завуч');
    expect(instructions).toBe('');
    expect(items).toEqual([
      { id: 'a', kind: 'fact', text: 'Ремонт', enabled: false, valid_until: '2026-01-31', note: 1 },
      { id: 'c', kind: 'rule', text: 'Правило', enabled: true },
    ]);
  });

  test.each([
    [null],
    [[1]],
    [{ settings: 'нет' }],
    [{ settings: { 'profile.context_items': 'x' } }],
  ])('refuse %j rather than read it as an empty context', (answer) => {
    expect(() => parseSettings(answer)).toThrow(ShapeError);
  });
});

describe('corpus answers', () => {
  const document = {
    id: 'd1',
    title: 'Тема',
    updated_at: '2026-12-31T10:00:00+03:00',
    quality_report: { examples: 2, reasons: { long_reply: 1, odd: 'x' } },
  };

  test('a document with missing parts reads with empty defaults', () => {
    const doc = parseDocument(document);
    expect(doc.quality_report).toEqual({ examples: 2, reasons: { long_reply: 1 } });
    expect([doc.analysis, doc.source_markdown, doc.attachments]).toEqual(['', '', []]);
  });

  test.each([
    [{ ...document, updated_at: undefined }],
    [{ ...document, email_count: 'двенадцать' }],
    [{ ...document, attachments: 'файл' }],
  ])('a document %j is refused', (answer) => {
    expect(() => parseDocument(answer)).toThrow(ShapeError);
  });

  test('statistics keep a missing job as none and refuse figures of another type', () => {
    expect(parseStats({ documents: 3 }).job).toBeNull();
    expect(() => parseStats({ documents: 'много' })).toThrow(ShapeError);
  });
});

describe('training answers', () => {
  test('a run reads its ratings, leaving unknown choices unrated', () => {
    const run = parseRun({
      id: 'r1',
      status: 'ready',
      model_key: 'm',
      parameters: { mode: 'rewrite', iterations: 40, epochs: 2 },
      metrics: {
        tokenization: { origins: { polza: 1 }, counts: { train: 30 }, too_long: { train: 2 } },
      },
      comparisons: [
        { index: 0, choice: 'adapted' },
        { index: 1, choice: 'maybe' },
      ],
    });
    expect(run.comparisons.map((c) => c.choice)).toEqual(['adapted', null]);
    expect(run.tokenization).toMatchObject({
      origins: { polza: 1, edits: 0, generated: 0 },
      counts: { train: 30 },
      too_long: { train: 2 },
    });
  });

  test('the overview needs models with keys', () => {
    expect(parseOverview({ models: [{ key: 'm' }] }).models).toEqual([
      { key: 'm', label: 'm', warning: null, trainable: true },
    ]);
    expect(() => parseOverview({ models: [{ label: 'без ключа' }] })).toThrow(ShapeError);
  });
});
