// Test-only endpoints under /api/_test: what was sent, a way to make a new
// letter arrive, a job run that fails, more requests from the shared
// mailbox, and a reset to the starting state. They need the key like every
// other call.
import { HttpError, json } from '../lib/http.mjs';
import { newId } from '../lib/ids.mjs';
import { archivedCases } from '../demo/cases.mjs';
import { createClock } from '../demo/letters.mjs';
import { choice, flag, integer, isAddress, text } from '../lib/validate.mjs';
import { KINDS } from '../mail/mailbox.mjs';
import { fromUpload } from '../mail/outbox.mjs';
import { htmlToText } from '../mail/text.mjs';
import { createState } from '../state.mjs';

// Injected letters may carry files of several megabytes as base64.
const INJECT_LIMIT = 64 * 1024 * 1024;

const FOLDERS = {
  personal: 'INBOX',
  automated: 'INBOX',
  calendar: 'INBOX',
  bulk: 'Рассылки',
  spam: 'Spam',
};

function bytesOf(item, where) {
  if (typeof item.content_base64 === 'string') return Buffer.from(item.content_base64, 'base64');
  if (typeof item.text === 'string') return Buffer.from(item.text, 'utf8');
  throw new HttpError(422, `${where}: нужен «content_base64» или «text»`);
}

function injected(state, body, now) {
  const fromAddr = text(body, 'from_addr', { required: true, max: 320 }).trim().toLowerCase();
  if (!isAddress(fromAddr)) throw new HttpError(422, 'Неверный адрес в поле «from_addr»');
  const kind = choice(body, 'kind', KINDS, 'personal');
  const replyTo = text(body, 'reply_to', { max: 64 });
  const source = replyTo ? state.mailbox.byId(replyTo) : null;
  if (replyTo && !source) throw new HttpError(422, 'Письмо из «reply_to» не найдено');
  const html = text(body, 'body_html', { max: 2_000_000 });
  const bodyText = text(body, 'body_text', { max: 2_000_000 }) ?? (html ? htmlToText(html) : null);
  const list = (key) => (Array.isArray(body[key]) ? body[key] : []);
  const id = newId();
  return {
    id,
    thread_id: source?.thread_id ?? newId(),
    message_id: `<${id}@${fromAddr.split('@')[1]}>`,
    in_reply_to: source?.message_id ?? null,
    folder: text(body, 'folder', { max: 200 }) ?? FOLDERS[kind],
    kind,
    direction: 'inbound',
    from: { name: text(body, 'from_name', { max: 200 }) ?? '', address: fromAddr },
    to: [state.owner],
    cc: [],
    subject: text(body, 'subject', { max: 1000 }) ?? '',
    body_text: bodyText,
    body_html: html,
    quote_offset: null,
    sent_at: now,
    received_at: now,
    flags: new Set(flag(body, 'unread', true) ? [] : ['\\Seen']),
    deleted: false,
    attachments: list('attachments').map((a, i) =>
      fromUpload({
        filename: String(a.filename ?? `attachment-${i + 1}`),
        contentType: String(a.content_type ?? 'application/octet-stream'),
        bytes: bytesOf(a, `Вложение ${i + 1}`),
      }),
    ),
    inline: new Map(
      list('inline').map((img, i) => [
        String(img.cid),
        {
          cid: String(img.cid),
          content_type: String(img.content_type ?? 'image/png'),
          bytes: bytesOf(img, `Картинка ${i + 1}`),
        },
      ]),
    ),
    summary: null,
    summary_attachments: null,
    triage: null,
    prepared: null,
    is_case_source: false,
  };
}

export function register(router, { state, clock }) {
  router.get('/api/_test/sent', () => json(state.sent));

  // One letter, or {letters: [...]} for many at once (each checked before
  // any is delivered).
  router.post('/api/_test/emails', async (ctx) => {
    const body = await ctx.json(INJECT_LIMIT);
    if (!Array.isArray(body.letters))
      return json(state.mailbox.full(state.mailbox.deliver(injected(state, body, ctx.now))), 201);
    if (body.letters.some((l) => l === null || typeof l !== 'object' || Array.isArray(l)))
      throw new HttpError(422, 'Поле «letters» должно быть списком объектов');
    const letters = body.letters.map((l) => injected(state, l, ctx.now));
    return json(
      letters.map((l) => state.mailbox.listItem(state.mailbox.deliver(l))),
      201,
    );
  });

  // The next run of a job type breaks off halfway with the given error.
  router.post('/api/_test/jobs/fail', async (ctx) => {
    const body = await ctx.json();
    const type = text(body, 'type', { required: true, max: 100 });
    state.jobs.failNext(type, text(body, 'error', { required: true, max: 2000 }));
    return json({ ok: true });
  });

  // More requests from the shared mailbox, older than any shown so far.
  router.post('/api/_test/cases', async (ctx) => {
    const body = await ctx.json();
    const count = integer(body, 'count', { min: 1, max: 1000 });
    const letters = archivedCases(createClock(ctx.now), {
      count,
      fromDay: 2000,
      toDay: 2000 + count,
      seed: integer(body, 'seed', { min: 0, max: 1_000_000, fallback: 7 }),
    });
    letters.forEach((letter) => state.mailbox.deliver(letter));
    return json({ delivered: letters.filter((l) => l.is_case_source).length }, 201);
  });

  router.post('/api/_test/reset', () => {
    Object.assign(state, createState(clock));
    return json({ ok: true });
  });
}
