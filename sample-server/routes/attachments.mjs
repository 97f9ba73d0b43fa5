// Files of a letter: their reading state, reading them, downloading them,
// and the pictures an HTML body refers to by content id.
import { HttpError, file, json } from '../lib/http.mjs';
import { readAttachments } from '../mail/summary.mjs';
import { letterOf } from './emails.mjs';

const listOf = (letter) =>
  letter.attachments.map((a, position) => ({
    position,
    filename: a.filename,
    size: a.bytes.length,
    content_type: a.content_type,
    status: a.status,
    error: a.error,
  }));

export function register(router, { state }) {
  router.get('/api/emails/:id/attachments', (ctx) => json(listOf(letterOf(state, ctx.params.id))));

  router.post('/api/emails/:id/attachments/read', (ctx) => {
    const letter = letterOf(state, ctx.params.id);
    readAttachments(letter);
    return json(listOf(letter));
  });

  router.get('/api/emails/:id/attachments/:position/file', (ctx) => {
    const letter = letterOf(state, ctx.params.id);
    const position = /^\d+$/.test(ctx.params.position) ? Number(ctx.params.position) : -1;
    const attachment = letter.attachments[position];
    if (!attachment) throw new HttpError(404, 'Вложение не найдено');
    return file(attachment.bytes, attachment.content_type, attachment.filename);
  });

  // Content ids are matched with or without the angle brackets of the header.
  router.get('/api/emails/:id/inline/:cid', (ctx) => {
    const letter = letterOf(state, ctx.params.id);
    const cid = ctx.params.cid.replace(/^<|>$/g, '');
    const image = letter.inline.get(cid);
    if (!image) throw new HttpError(404, 'Картинка не найдена');
    return file(image.bytes, image.content_type, null);
  });
}
