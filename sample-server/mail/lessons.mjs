// Rules learned from the owner's edits of prepared replies.
import { newId } from '../lib/ids.mjs';
import { withoutPrefixes } from './text.mjs';

const normal = (text) => text.replace(/\s+/g, ' ').trim();
const lines = (text) =>
  text
    .split('\n')
    .map((l) => l.trim())
    .filter(Boolean);

// What changed between the prepared text and the one sent, as one rule;
// null when the owner sent the text as prepared.
export function ruleFromEdit(generated, sent) {
  if (normal(generated) === normal(sent)) return null;
  const before = lines(generated);
  const after = lines(sent);
  if (after.join(' ').length < before.join(' ').length * 0.7)
    return 'Писать короче: оставлять в ответе только суть и решение.';
  if (after[0] && before[0] !== after[0] && /^(добр|здравствуй|уважаем|привет)/i.test(after[0]))
    return `Начинать ответ так: «${after[0]}»`;
  const lastBefore = before[before.length - 1];
  const lastAfter = after[after.length - 1];
  if (lastAfter && lastBefore !== lastAfter) return `Заканчивать ответ так: «${lastAfter}»`;
  const added = after.find((line) => !before.includes(line));
  return added
    ? `Добавлять в похожие ответы: «${added.length > 120 ? `${added.slice(0, 119)}…` : added}»`
    : 'Сохранять мои формулировки из правок.';
}

export function lesson(rule, subject, now) {
  return {
    id: newId(),
    rule,
    active: true,
    context: `Ответ на «${withoutPrefixes(subject) || 'Без темы'}»`,
    created_at: now,
  };
}
