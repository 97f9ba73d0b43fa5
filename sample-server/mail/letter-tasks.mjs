// Tasks found in a letter: sentences that ask for something, with the
// deadline they name.
import { ownText } from './summary.mjs';
import { sentences } from './text.mjs';

const REQUEST =
  /(прошу|просим|нужно|необходимо|надо|пришлите|подготовьте|подготовить|представ(ить|ьте)|сда(ть|йте)|подпи(шите|сать)|ответьте|провер(ьте|ить)|согласу(йте)|согласовать|назнач(ьте|ить)|передайте|передать|обеспеч(ьте|ить))/i;
const WEEKDAY = '(?:понедельник|вторник|сред|четверг|пятниц|суббот|воскресень)[а-яё]*';
const DEADLINE = new RegExp(
  `((?:сегодня|завтра|послезавтра)?\\s*(?:до|к|не позднее)\\s+(?:${WEEKDAY}|завтра|конца (?:недели|месяца|четверти)|\\d{1,2}(?::\\d{2})?(?:\\s+[а-яё]+)?|\\d{1,2}\\s+числа)(?:,?\\s*\\d{1,2}:\\d{2})?|(?:сегодня|завтра|в ${WEEKDAY})(?:\\s+(?:до|к|в)\\s+\\d{1,2}:\\d{2})?)`,
  'i',
);

const LEAD =
  /^(прошу|просим)\s+(вас\s+)?|^(пожалуйста|также|дополнительно|ещё|еще|необходимо|нужно|надо)[,\s]+/i;

function title(sentence) {
  let t = sentence
    .replace(LEAD, '')
    .replace(LEAD, '')
    .replace(/[.!]+$/, '')
    .trim();
  t = t.charAt(0).toUpperCase() + t.slice(1);
  return t.length > 140 ? `${t.slice(0, 139).trimEnd()}…` : t;
}

export function tasksInLetter(letter) {
  return sentences(ownText(letter))
    .filter((s) => REQUEST.test(s) && !/\?$/.test(s) && s.length >= 20)
    .map((s) => ({ title: title(s), due_text: DEADLINE.exec(s)?.[1]?.trim() ?? null }));
}
