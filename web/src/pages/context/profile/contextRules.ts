import type { ContextItem, ContextKind, Suggestion } from '../../../api/resources/context';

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

/** A version-4 UUID; crypto.randomUUID is missing on pages served over plain http. */
export function newItemId(): string {
  if (typeof crypto.randomUUID === 'function') return crypto.randomUUID();
  const bytes = crypto.getRandomValues(new Uint8Array(16));
  bytes[6] = (bytes[6] & 0x0f) | 0x40;
  bytes[8] = (bytes[8] & 0x3f) | 0x80;
  const hex = Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join('');
  return `${hex.slice(0, 8)}-${hex.slice(8, 12)}-${hex.slice(12, 16)}-${hex.slice(16, 20)}-${hex.slice(20)}`;
}
