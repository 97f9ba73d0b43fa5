import type { ContextItem, ContextKind, Suggestion } from '@/api/resources/context';

export const ITEM_MAX_LENGTH = 600;

/** Suggestions worth showing: none whose text is already an item's text. */
export function freshSuggestions(suggestions: Suggestion[], items: ContextItem[]): Suggestion[] {
  const known = new Set(items.map((item) => item.text));
  return suggestions.filter((s) => !known.has(s.text));
}

export function newItem(id: string, kind: ContextKind, text: string): ContextItem {
  return { id, kind, text: text.trim(), enabled: true };
}

/** A suggestion taken into the list keeps every member it came with. */
export const itemFromSuggestion = (id: string, suggestion: Suggestion): ContextItem => ({
  ...suggestion,
  id,
  enabled: true,
});
