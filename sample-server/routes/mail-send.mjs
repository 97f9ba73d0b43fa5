// Sending: a new letter, a reply, a forward. Each arrives as multipart
// form data with the files under "uploads".
import { HttpError, json } from '../lib/http.mjs';
import { addressList } from '../lib/validate.mjs';
import { lesson, ruleFromEdit } from '../mail/lessons.mjs';
import {
  FILES_BYTES_MAX,
  FILES_MAX,
  forwardSubject,
  forwardedPart,
  fromUpload,
  quoteFor,
  replySubject,
  sendLetter,
  signed,
} from '../mail/outbox.mjs';
import { letterOf } from './emails.mjs';
import { quoteOffsetAfter } from '../mail/quote.mjs';

const SUBJECT_MAX = 300;

function uploads(files) {
  const list = files.filter((f) => f.field === 'uploads');
  if (list.length > FILES_MAX)
    throw new HttpError(422, `Не больше ${FILES_MAX} файлов в одном письме`);
  const total = list.reduce((sum, f) => sum + f.bytes.length, 0);
  if (total > FILES_BYTES_MAX) throw new HttpError(413, 'Вложения больше 20 МБ не отправляются');
  return list.map(fromUpload);
}

function switchField(fields, name) {
  const value = fields[name];
  if (value === undefined || value === '') return false;
  if (value !== 'true' && value !== 'false')
    throw new HttpError(422, `Поле «${name}» должно быть true или false`);
  return value === 'true';
}

function required(fields, name, what) {
  const value = fields[name] ?? '';
  if (!value.trim()) throw new HttpError(422, what);
  return value;
}

export function register(router, { state }) {
  router.post('/api/mail/compose', async (ctx) => {
    const { fields, files } = await ctx.form();
    const to = addressList(fields.to, 'to', { required: true });
    const cc = addressList(fields.cc, 'cc');
    const subject = required(fields, 'subject', 'Нужна тема письма').trim();
    if (subject.length > SUBJECT_MAX)
      throw new HttpError(422, `Тема длиннее ${SUBJECT_MAX} символов`);
    const body = required(fields, 'body', 'Нужен текст письма');
    const html = fields.body_html || null;
    const attachments = uploads(files);
    const { text, html: signedHtml } = signed(body, html);
    const { warning } = sendLetter(state, {
      kind: 'compose',
      source: null,
      to,
      cc,
      subject,
      text,
      html: signedHtml,
      attachments,
      now: ctx.now,
      record: { body, body_html: html },
    });
    return json({ sent_warning: warning });
  });

  router.post('/api/emails/:id/send', async (ctx) => {
    const source = letterOf(state, ctx.params.id);
    if (source.direction !== 'inbound')
      throw new HttpError(422, 'Ответить можно только на входящее письмо');
    const { fields, files } = await ctx.form();
    const to = addressList(fields.to, 'to', { required: true });
    const cc = addressList(fields.cc, 'cc');
    const body = required(fields, 'body', 'Нужен текст ответа');
    const html = fields.body_html || null;
    const generated = fields.generated?.trim() ? fields.generated : null;
    const remember = switchField(fields, 'remember');
    const attachments = uploads(files);
    const own = signed(body, html);
    const quote = quoteFor(source);
    const { warning } = sendLetter(state, {
      kind: 'reply',
      source,
      to,
      cc,
      subject: replySubject(source.subject),
      text: `${own.text}\n\n${quote}`,
      html: own.html,
      quoteOffset: quoteOffsetAfter(own.text),
      attachments,
      now: ctx.now,
      record: { body, body_html: html, generated, remember },
    });
    state.mailbox.setAnswered(source);
    state.mailbox.setSeen(source, true);
    let learning = null;
    const rule = remember && generated ? ruleFromEdit(generated, body) : null;
    if (rule) {
      const learned = lesson(rule, source.subject, ctx.now);
      state.lessons.push(learned);
      learning = { lesson_id: learned.id, rule };
    }
    return json({ sent_warning: warning, learning });
  });

  router.post('/api/emails/:id/forward', async (ctx) => {
    const source = letterOf(state, ctx.params.id);
    const { fields } = await ctx.form();
    const to = addressList(fields.to, 'to', { required: true });
    const note = fields.note ?? '';
    const noteHtml = fields.note_html || null;
    const withAttachments = switchField(fields, 'with_attachments');
    const own = note.trim() ? signed(note, noteHtml) : { text: '', html: null };
    const part = forwardedPart(source);
    const text = own.text ? `${own.text}\n\n${part.text}` : part.text;
    const html = source.body_html || noteHtml ? `${own.html ?? ''}${part.html}` : null;
    const attachments = withAttachments
      ? source.attachments.map((a) => ({ ...a, status: 'pending', error: null }))
      : [];
    const { warning } = sendLetter(state, {
      kind: 'forward',
      source,
      to,
      cc: [],
      subject: forwardSubject(source.subject),
      text,
      html,
      quoteOffset: own.text ? quoteOffsetAfter(own.text) : null,
      attachments,
      now: ctx.now,
      record: { note, note_html: noteHtml, with_attachments: withAttachments },
    });
    return json({ sent_warning: warning });
  });
}
