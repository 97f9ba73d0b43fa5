import { getLanguage } from '@/i18n/language';
import { t } from '@/i18n/translate';

/**
 * Picks the noun form for a count. Russian has three forms: one (1, 21, 101…), few (2–4,
 * 22–24…) and many (the rest, and always 11–14). English uses the translated singular for 1
 * and the translated "many" form otherwise, so only those two need table entries.
 */
export function pluralNoun(count: number, one: string, few: string, many: string): string {
  if (getLanguage() === 'en') return t(Math.abs(count) === 1 ? one : many);
  return russianForm(count, one, few, many);
}

/** The count followed by its noun, e.g. "3 задачи" or "3 tasks". */
export function countWithNoun(count: number, one: string, few: string, many: string): string {
  return `${count} ${pluralNoun(count, one, few, many)}`;
}

export function russianForm(count: number, one: string, few: string, many: string): string {
  const n = Math.abs(Math.trunc(count));
  const lastTwo = n % 100;
  if (lastTwo >= 11 && lastTwo <= 14) return many;
  const last = n % 10;
  if (last === 1) return one;
  if (last >= 2 && last <= 4) return few;
  return many;
}
