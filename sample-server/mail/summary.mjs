// Summaries of a letter or a thread, built from the letters themselves:
// the sentences that carry requests and dates, and what the files hold.
import { dayAndMonth } from '../lib/time.mjs';
import { sentences, withoutPrefixes } from './text.mjs';
import { ownPart } from './quote.mjs';

const WEIGHTY =
  /(прошу|просим|нужн|необходим|срок|до (понедельника|вторника|среды|четверга|пятницы|конца)|сегодня|завтра|\d{1,2}:\d{2}|₽|итого|согласов|провер|жалоб)/i;

export function ownText(letter) {
  if (letter.body_text === null) return '';
  const own = ownPart(letter.body_text, letter.quote_offset);
  return own.split(/\n-- \n/)[0];
}

const senderLabel = (letter) =>
  letter.direction === 'sent' ? 'Вы' : letter.from.name || letter.from.address || 'Отправитель';

// The letter's two most telling sentences, in their own order.
export function gist(letter, count = 2) {
  const all = sentences(ownText(letter)).filter((s) => !/^[-—]|^[А-ЯЁ]\. [А-ЯЁ]\. /.test(s));
  const weighty = all.filter((s) => WEIGHTY.test(s));
  const chosen = new Set([...weighty, ...all].slice(0, count));
  return all.filter((s) => chosen.has(s)).join(' ');
}

// Reads every file not read yet; what reading gives was fixed when the
// file arrived (text found, nothing to read, unsupported or broken).
export function readAttachments(letter) {
  for (const a of letter.attachments) {
    if (a.status !== 'pending') continue;
    a.status = a.reading.status;
    a.error = a.reading.error;
  }
}

function accounting(letters) {
  return letters.flatMap((l) =>
    l.attachments.map((a, position) => ({
      email_id: l.id,
      position,
      filename: a.filename,
      status: a.status,
      error: a.error,
      partial: a.status === 'ok' && (a.reading.text ?? '').length > 6000,
    })),
  );
}

function attachmentsLine(letters) {
  const parts = letters.flatMap((l) =>
    l.attachments.map((a) => {
      if (a.status !== 'ok' || !a.reading.text) return `«${a.filename}»`;
      const first =
        a.reading.text
          .split('\n')
          .map((s) => s.trim())
          .find(Boolean) ?? '';
      return `«${a.filename}» (${first.length > 90 ? `${first.slice(0, 89)}…` : first})`;
    }),
  );
  return parts.length ? ` Во вложении: ${parts.join(', ')}.` : '';
}

export function summarizeLetter(letter) {
  readAttachments(letter);
  const text = gist(letter);
  const body =
    text ||
    (letter.subject
      ? `Письмо на тему «${withoutPrefixes(letter.subject)}» без текста.`
      : 'Письмо без текста.');
  letter.summary = `${senderLabel(letter)}: ${body}${attachmentsLine([letter])}`;
  letter.summary_attachments = accounting([letter]);
  return { summary: letter.summary, attachments: letter.summary_attachments };
}

export function summarizeThread(letters) {
  letters.forEach(readAttachments);
  const live = letters.filter((l) => !l.deleted);
  const first = live[0] ?? letters[0];
  const last = live[live.length - 1] ?? letters[letters.length - 1];
  const mine = letters.filter((l) => l.direction === 'sent').length;
  const others = [...new Set(letters.filter((l) => l.direction !== 'sent').map(senderLabel))];
  const lines = [
    `Переписка из ${letters.length} писем (ваших — ${mine}) с участием: ${others.join(', ') || 'только вы'}; ${dayAndMonth(first.sent_at)} — ${dayAndMonth(last.sent_at)}.`,
    `Первое письмо (${senderLabel(first)}, ${dayAndMonth(first.sent_at)}): ${gist(first, 1) || 'без текста'}`,
  ];
  if (last !== first)
    lines.push(
      `Последнее (${senderLabel(last)}, ${dayAndMonth(last.sent_at)}): ${gist(last) || 'без текста'}`,
    );
  if (last.direction === 'inbound' && !last.flags.has('\\Answered'))
    lines.push('На последнее письмо вы ещё не ответили.');
  const files = attachmentsLine(letters).trim();
  if (files) lines.push(files);
  return { summary: lines.join('\n'), attachments: accounting(letters) };
}
