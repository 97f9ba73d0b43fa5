import { pluralNoun } from '@/frame/format/plural';

// Russian nouns of the sample types: one, two to four, five and more.
const NOUNS: Record<string, [string, string, string]> = {
  full_letter: ['письмо', 'письма', 'писем'],
  greeting: ['приветствие', 'приветствия', 'приветствий'],
  opening: ['вступление', 'вступления', 'вступлений'],
  refusal_framing: ['формулировка отказа', 'формулировки отказа', 'формулировок отказа'],
  action_request: ['запрос действия', 'запроса действия', 'запросов действия'],
  regulatory_citation: ['ссылка на нормативку', 'ссылки на нормативку', 'ссылок на нормативку'],
  closing: ['концовка', 'концовки', 'концовок'],
  signature: ['подпись', 'подписи', 'подписей'],
  legal_note: ['юридическая заметка', 'юридические заметки', 'юридических заметок'],
  style_note: ['стилевая заметка', 'стилевые заметки', 'стилевых заметок'],
};

/** One badge text per type, the most frequent first; an unknown type shows its raw name. */
export function typeBadges(byType: Record<string, number>): string[] {
  return Object.entries(byType)
    .sort((a, b) => b[1] - a[1])
    .map(([type, n]) => {
      const nouns = NOUNS[type];
      return nouns ? `${n} ${pluralNoun(n, ...nouns)}` : `${n} ${type}`;
    });
}
