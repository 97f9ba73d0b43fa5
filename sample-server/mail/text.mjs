// Text helpers for letters: previews, search normalisation, and a plain
// reading of HTML bodies for letters that come without a text part.
import { ownPart } from './quote.mjs';

const ENTITIES = {
  amp: '&',
  lt: '<',
  gt: '>',
  quot: '"',
  apos: "'",
  nbsp: ' ',
  laquo: '«',
  raquo: '»',
  mdash: '—',
  ndash: '–',
  hellip: '…',
};

function decodeEntities(text) {
  return text.replace(/&(#x[0-9a-f]+|#\d+|[a-z]+);/gi, (all, name) => {
    if (name[0] === '#') {
      const code =
        name[1] === 'x' || name[1] === 'X' ? parseInt(name.slice(2), 16) : Number(name.slice(1));
      return code > 0 && code <= 0x10ffff ? String.fromCodePoint(code) : all;
    }
    return ENTITIES[name.toLowerCase()] ?? all;
  });
}

export function htmlToText(html) {
  const text = html
    .replace(/<(script|style|head|title)\b[\s\S]*?<\/\1\s*>/gi, '')
    .replace(/<br\s*\/?>/gi, '\n')
    .replace(/<\/(p|div|tr|li|h[1-6]|table|blockquote)\s*>/gi, '\n')
    .replace(/<\/t[dh]\s*>/gi, '\t')
    .replace(/<li\b[^>]*>/gi, '• ')
    .replace(/<[^>]*>/g, '');
  return decodeEntities(text)
    .replace(/[ \t]+\n/g, '\n')
    .replace(/\n{3,}/g, '\n\n')
    .trim();
}

// The opening of a letter without its quoted part, on one line.
export function preview(bodyText, quoteOffset, length = 180) {
  const own = ownPart(bodyText, quoteOffset);
  const flat = own.replace(/\s+/g, ' ').trim();
  return flat.length > length ? `${flat.slice(0, length - 1).trimEnd()}…` : flat;
}

export const fold = (text) =>
  String(text ?? '')
    .toLowerCase()
    .replace(/ё/g, 'е');

export const withoutPrefixes = (subject) =>
  String(subject ?? '').replace(/^\s*((re|fwd?|ответ|пересл)\s*(\[\d+\])?\s*:\s*)+/i, '');

// "Елена Сергеевна, только что звонили…" → "Только что звонили…".
const ADDRESSEE = /^(?:[А-ЯЁ][а-яё]+ )?[А-ЯЁ][а-яё]+(?:овна|евна|ична|инична|ович|евич),\s+/;

function withoutAddressee(sentence) {
  const rest = sentence.replace(ADDRESSEE, '');
  return rest === sentence ? sentence : rest.charAt(0).toUpperCase() + rest.slice(1);
}

// The own part of a letter split into sentences, greetings and sign-offs
// left out; used by summaries and task extraction.
export function sentences(text) {
  return text
    .split(/\n\s*\n|(?<=[.!?])\s+(?=[А-ЯЁA-Z«"])/)
    .map((s) => s.replace(/\s+/g, ' ').trim())
    .map(withoutAddressee)
    .filter((s) => s.length > 3)
    .filter(
      (s) =>
        !/^(добрый (день|вечер)|здравствуйте|доброе утро|уважаем|привет)[^.!?]{0,40}[,!.]?$/i.test(
          s,
        ),
    )
    .filter((s) => !/^(с уважением|спасибо[!.]?$|всего доброго|хорошего дня)/i.test(s));
}
