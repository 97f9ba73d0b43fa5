// Every visible text passes through t(). Russian is the source language: in Russian a text is
// shown as written; in English it is looked up in en.json and shown unchanged when missing.
import english from './en.json';
import { getLanguage, type Language } from './language';

const table: Readonly<Record<string, string>> = english;
const CYRILLIC = /[\u0400-\u04FF]/;
const reported = new Set<string>();

function reportMissing(text: string): void {
  if (reported.has(text) || !CYRILLIC.test(text)) return;
  reported.add(text);
  console.warn(`[i18n] no English entry for: ${JSON.stringify(text)}`);
}

export function translate(text: string, language: Language): string {
  if (language === 'ru') return text;
  if (Object.hasOwn(table, text)) return table[text];
  if (import.meta.env.DEV) reportMissing(text);
  return text;
}

/** Translates a Russian interface text into the current language. */
export function t(text: string): string {
  return translate(text, getLanguage());
}
