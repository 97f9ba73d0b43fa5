// Letters the owner sends: they join the mailbox as sent letters, and each
// send is recorded as the mail server received it.
import { createHash } from 'node:crypto';
import { newId } from '../lib/ids.mjs';
import { iso } from '../lib/time.mjs';
import { quoteDate } from '../demo/letters.mjs';
import { SIGNATURE } from '../demo/people.mjs';
import { withoutPrefixes } from './text.mjs';
import { ownPart } from './quote.mjs';

export const FILES_MAX = 10;
export const FILES_BYTES_MAX = 20 * 1024 * 1024;

// What reading an uploaded file would give: text files are read, pictures
// hold no text, other formats are not read here.
function reading(upload) {
  if (
    /^text\//i.test(upload.contentType) ||
    /\.(txt|csv|md|json|xml|log)$/i.test(upload.filename)
  ) {
    return { status: 'ok', text: upload.bytes.toString('utf8'), error: null };
  }
  if (/^image\//i.test(upload.contentType)) return { status: 'empty', text: '', error: null };
  return { status: 'unsupported', text: null, error: 'Формат не читается' };
}

export const fromUpload = (upload) => ({
  filename: upload.filename || 'attachment',
  content_type: upload.contentType,
  bytes: upload.bytes,
  reading: reading(upload),
  status: 'pending',
  error: null,
});

const escapeHtml = (s) => s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');

export function signed(body, bodyHtml) {
  return {
    text: `${body.trimEnd()}\n\n-- \n${SIGNATURE}`,
    html: bodyHtml
      ? `${bodyHtml}<p>-- <br>${escapeHtml(SIGNATURE).replace(/\n/g, '<br>')}</p>`
      : null,
  };
}

const person = (mailbox, address) => {
  const known = mailbox.contacts(address, 50).find((c) => c.address === address);
  return { name: known?.name ?? '', address };
};

// Addresses that never appeared in the mailbox are worth a second look.
function warningFor(mailbox, addresses) {
  const known = new Set(mailbox.contacts('', 100_000).map((c) => c.address));
  const unknown = addresses.filter((a) => !known.has(a));
  if (!unknown.length) return null;
  return unknown.length === 1
    ? `Адрес ${unknown[0]} раньше не встречался в переписке — проверьте, что он указан верно.`
    : `Адреса ${unknown.join(', ')} раньше не встречались в переписке — проверьте, что они указаны верно.`;
}

export function sendLetter(
  state,
  { kind, source, to, cc, subject, text, html, quoteOffset = null, attachments, now, record },
) {
  const mailbox = state.mailbox;
  const id = newId();
  const letter = {
    id,
    thread_id: source?.thread_id ?? newId(),
    message_id: `<${id}@gimn12-zar.ru>`,
    in_reply_to: source?.message_id ?? null,
    folder: 'Sent',
    kind: 'personal',
    direction: 'sent',
    from: state.owner,
    to: to.map((a) => person(mailbox, a)),
    cc: cc.map((a) => person(mailbox, a)),
    subject,
    body_text: text,
    body_html: html,
    quote_offset: quoteOffset,
    sent_at: now,
    received_at: now,
    flags: new Set(['\\Seen']),
    deleted: false,
    attachments,
    inline: new Map(),
    summary: null,
    summary_attachments: null,
    triage: null,
    prepared: null,
    is_case_source: false,
  };
  const warning = warningFor(mailbox, [...to, ...cc]);
  mailbox.deliver(letter);
  state.sent.push({
    id: newId(),
    kind,
    email_id: id,
    source_id: source?.id ?? null,
    to,
    cc,
    subject,
    sent_at: iso(now),
    attachments: attachments.map((a) => ({
      filename: a.filename,
      content_type: a.content_type,
      size: a.bytes.length,
      sha256: createHash('sha256').update(a.bytes).digest('hex'),
    })),
    ...record,
  });
  return { letter, warning };
}

export const replySubject = (subject) => `Re: ${withoutPrefixes(subject) || 'Без темы'}`;
export const forwardSubject = (subject) => `Fwd: ${withoutPrefixes(subject) || 'Без темы'}`;

// The answered letter below the reply, quoted line by line.
export function quoteFor(source) {
  const name = source.from.name
    ? `${source.from.name} <${source.from.address}>`
    : source.from.address;
  const own = ownPart(source.body_text ?? '', source.quote_offset).trim();
  return `${quoteDate(source.sent_at)}, ${name} пишет:\n${own
    .split('\n')
    .map((l) => (l ? `> ${l}` : '>'))
    .join('\n')}`;
}

export function forwardedPart(source) {
  const from = source.from.name
    ? `${source.from.name} <${source.from.address}>`
    : source.from.address;
  const head = [
    '---------- Пересылаемое сообщение ----------',
    `От: ${from}`,
    `Дата: ${quoteDate(source.sent_at)}`,
    `Тема: ${source.subject || 'Без темы'}`,
    `Кому: ${source.to.map((p) => p.address).join(', ')}`,
  ].join('\n');
  return {
    text: `${head}\n\n${source.body_text ?? ''}`,
    html: `<p>${escapeHtml(head).replace(/\n/g, '<br>')}</p><blockquote>${source.body_html ?? escapeHtml(source.body_text ?? '').replace(/\n/g, '<br>')}</blockquote>`,
  };
}
