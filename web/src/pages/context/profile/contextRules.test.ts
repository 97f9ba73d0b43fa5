import { describe, expect, test } from 'vitest';
import type { ContextItem, Suggestion } from '@/api/resources/context';
import { freshSuggestions, itemFromSuggestion, newItem } from './contextRules';

const items: ContextItem[] = [
  { id: 'a', kind: 'rule', text: 'Отвечать в течение дня', enabled: true },
  { id: 'b', kind: 'fact', text: 'Ремонт до пятницы', enabled: false },
];

describe('context items', () => {
  test('a suggestion whose text is already an item is never offered', () => {
    const suggestions: Suggestion[] = [
      { kind: 'rule', text: 'Отвечать в течение дня' },
      { kind: 'fact', text: 'Ремонт до пятницы ' },
      { kind: 'fact', text: 'Ремонт до пятницы' },
    ];
    expect(freshSuggestions(suggestions, items)).toEqual([suggestions[1]]);
  });

  test('a taken suggestion keeps its extra members and is switched on', () => {
    const taken = itemFromSuggestion('x', {
      kind: 'fact',
      text: 'Олимпиада в пятницу',
      valid_until: '2026-01-09',
      source_email_id: 'e1',
      confidence: 0.7,
    });
    expect(taken).toEqual({
      id: 'x',
      kind: 'fact',
      text: 'Олимпиада в пятницу',
      valid_until: '2026-01-09',
      source_email_id: 'e1',
      confidence: 0.7,
      enabled: true,
    });
  });

  test('a new item is trimmed and enabled', () => {
    expect(newItem('i', 'rule', '  Правило  ')).toEqual({
      id: 'i',
      kind: 'rule',
      text: 'Правило',
      enabled: true,
    });
  });
});
