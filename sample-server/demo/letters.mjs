// Builds letter records for the demo mailbox: threads with quoting,
// flags, folders and times relative to the moment the server started.
import { createHash } from 'node:crypto';
import { stableId } from '../lib/ids.mjs';
import { MINUTE, addDays, at, dayAndMonth, startOfDay } from '../lib/time.mjs';
import { ME, SIGNATURE } from './people.mjs';
import { ownPart, quoteOffsetAfter } from '../mail/quote.mjs';

export function quoteDate(ms) {
  const d = new Date(ms);
  const hh = String(d.getHours()).padStart(2, '0');
  const mm = String(d.getMinutes()).padStart(2, '0');
  return `${dayAndMonth(ms)} ${d.getFullYear()} г., в ${hh}:${mm}`;
}

// A request that reached the school's shared mailbox, as it is forwarded
// to the owner: a header block naming the author, then the author's text.
export const forwarded = (from, at, subject, text) =>
  `---------- Пересылаемое сообщение ----------\nОт: ${from.name} <${from.address}>\nДата: ${quoteDate(at)}\nТема: ${subject}\nКому: info@gimn12-zar.ru\n\n${text}`;

// A small spread of seconds between sending and arrival, fixed per letter.
const delay = (id) => 15 + (createHash('md5').update(id).digest()[0] % 60);

export function createClock(now) {
  const today = startOfDay(now);
  return {
    now,
    // A moment `days` ago at the given clock time; today's moments never lie ahead.
    ago(days, hours, minutes = 0) {
      const moment = at(addDays(today, -days), hours, minutes);
      return Math.min(moment, now - (days === 0 ? 5 * MINUTE : 0));
    },
    minutesAgo: (minutes) => now - minutes * MINUTE,
  };
}

function makeLetter(fields) {
  const direction = fields.from.address === ME.address ? 'sent' : 'inbound';
  const flags = new Set(fields.flags ?? []);
  if (direction === 'sent' || !fields.unread) flags.add('\\Seen');
  return {
    id: fields.id,
    thread_id: fields.thread_id,
    message_id: `<${fields.id}@${fields.from.address.split('@')[1] ?? 'localhost'}>`,
    in_reply_to: fields.in_reply_to ?? null,
    folder: fields.folder ?? (direction === 'sent' ? 'Sent' : 'INBOX'),
    kind: fields.kind ?? 'personal',
    direction,
    from: fields.from,
    to: fields.to ?? [ME],
    cc: fields.cc ?? [],
    subject: fields.subject,
    body_text: fields.text ?? null,
    body_html: fields.html ?? null,
    quote_offset: fields.quote_offset ?? null,
    sent_at: fields.at,
    received_at: direction === 'sent' ? fields.at : fields.at + delay(fields.id) * 1000,
    flags,
    deleted: fields.deleted ?? false,
    attachments: fields.attachments ?? [],
    inline: new Map((fields.inline ?? []).map((img) => [img.cid, img])),
    summary: null,
    summary_attachments: null,
    triage: fields.triage ?? fields.prepared?.triage ?? null,
    prepared: fields.prepared ?? null,
    is_case_source: fields.case ?? false,
  };
}

// Own text, then the quoted previous letter, as mail programs write replies.
function quoted(own, previous) {
  if (!previous || previous.body_text === null) return { text: own, quote_offset: null };
  const source = ownPart(previous.body_text, previous.quote_offset).trim();
  const name = previous.from.name
    ? `${previous.from.name} <${previous.from.address}>`
    : previous.from.address;
  const header = `${quoteDate(previous.sent_at)}, ${name} пишет:`;
  const lines = source.split('\n').map((line) => (line ? `> ${line}` : '>'));
  return {
    text: `${own}\n\n${header}\n${lines.join('\n')}`,
    quote_offset: quoteOffsetAfter(own),
  };
}

// A conversation: the first message opens it, each later one answers the
// one before it (or the one named by `replyTo`, an index into the list).
export function thread({ key, subject, kind = 'personal', folder, messages }) {
  const thread_id = stableId('thread', key);
  const letters = [];
  messages.forEach((m, i) => {
    const id = stableId('letter', key, i);
    const previous = i === 0 ? null : letters[m.replyTo ?? i - 1];
    const isSent = m.from.address === ME.address;
    const own = isSent && m.signature !== false ? `${m.text}\n\n-- \n${SIGNATURE}` : m.text;
    const { text, quote_offset } =
      m.quote === false || !previous ? { text: own, quote_offset: null } : quoted(own, previous);
    const html = m.html ?? null;
    const letterSubject = m.subject ?? (i === 0 ? subject : `Re: ${subject}`);
    const letter = makeLetter({
      ...m,
      id,
      thread_id,
      kind: m.kind ?? kind,
      folder: m.folder ?? (isSent ? undefined : folder),
      subject: letterSubject,
      text,
      html,
      quote_offset,
      in_reply_to: previous?.message_id,
    });
    if (isSent && previous && previous.direction === 'inbound') previous.flags.add('\\Answered');
    letters.push(letter);
  });
  return letters;
}

// A letter on its own, for mailing lists, robots and one-off messages.
export function single(key, fields) {
  return thread({
    key,
    subject: fields.subject,
    kind: fields.kind,
    folder: fields.folder,
    messages: [{ ...fields, subject: fields.subject }],
  });
}
