// Builds letter records for the demo mailbox: threads with quoting,
// flags, folders and times relative to the moment the server started.
import { createHash } from 'node:crypto';
import { stableId } from '../lib/ids.mjs';
import { MINUTE, addDays, at, startOfDay } from '../lib/time.mjs';
import { ME, SIGNATURE } from './people.mjs';

const MONTHS = ['января', 'февраля', 'марта', 'апреля', 'мая', 'июня', 'июля', 'августа', 'сентября', 'октября', 'ноября', 'декабря'];

export function quoteDate(ms) {
  const d = new Date(ms);
  const hh = String(d.getHours()).padStart(2, '0');
  const mm = String(d.getMinutes()).padStart(2, '0');
  return `${d.getDate()} ${MONTHS[d.getMonth()]} ${d.getFullYear()} г., в ${hh}:${mm}`;
}

const escapeHtml = (s) => s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
export const paragraphsHtml = (text) =>
  text.split(/\n\s*\n/).map((p) => `<p>${escapeHtml(p).replace(/\n/g, '<br>')}</p>`).join('\n');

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

function makeLetter(spec) {
  const direction = spec.from.address === ME.address ? 'sent' : 'inbound';
  const flags = new Set(spec.flags ?? []);
  if (direction === 'sent' || !spec.unread) flags.add('\\Seen');
  return {
    id: spec.id,
    thread_id: spec.thread_id,
    message_id: `<${spec.id}@${spec.from.address.split('@')[1] ?? 'localhost'}>`,
    in_reply_to: spec.in_reply_to ?? null,
    folder: spec.folder ?? (direction === 'sent' ? 'Sent' : 'INBOX'),
    kind: spec.kind ?? 'personal',
    direction,
    from: spec.from,
    to: spec.to ?? [ME],
    cc: spec.cc ?? [],
    subject: spec.subject,
    body_text: spec.text ?? null,
    body_html: spec.html ?? null,
    quote_offset: spec.quote_offset ?? null,
    sent_at: spec.at,
    received_at: direction === 'sent' ? spec.at : spec.at + delay(spec.id) * 1000,
    flags,
    deleted: spec.deleted ?? false,
    attachments: spec.attachments ?? [],
    inline: new Map((spec.inline ?? []).map((img) => [img.cid, img])),
    summary: null,
    summary_attachments: null,
    triage: spec.triage ?? spec.prepared?.triage ?? null,
    prepared: spec.prepared ?? null,
    is_case_source: spec.case ?? false,
  };
}

// Own text, then the quoted previous letter, as mail programs write replies.
function quoted(own, previous) {
  if (!previous || previous.body_text === null) return { text: own, quote_offset: null };
  const source = previous.quote_offset === null ? previous.body_text : previous.body_text.slice(0, previous.quote_offset).trim();
  const name = previous.from.name ? `${previous.from.name} <${previous.from.address}>` : previous.from.address;
  const header = `${quoteDate(previous.sent_at)}, ${name} пишет:`;
  const lines = source.split('\n').map((line) => (line ? `> ${line}` : '>'));
  return { text: `${own}\n\n${header}\n${lines.join('\n')}`, quote_offset: own.length + 2 };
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
    const { text, quote_offset } = m.quote === false || !previous ? { text: own, quote_offset: null } : quoted(own, previous);
    const html = m.html ?? null;
    const letterSubject = m.subject ?? (i === 0 ? subject : `Re: ${subject}`);
    const letter = makeLetter({ ...m, id, thread_id, kind: m.kind ?? kind, folder: m.folder ?? (isSent ? undefined : folder), subject: letterSubject, text, html, quote_offset, in_reply_to: previous?.message_id });
    if (isSent && previous && previous.direction === 'inbound') previous.flags.add('\\Answered');
    letters.push(letter);
  });
  return letters;
}

// A letter on its own, for mailing lists, robots and one-off messages.
export function single(key, spec) {
  return thread({ key, subject: spec.subject, kind: spec.kind, folder: spec.folder, messages: [{ ...spec, subject: spec.subject }] });
}
