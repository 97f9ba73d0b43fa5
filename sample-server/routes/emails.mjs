// The mailbox: lists, counts, one letter, its thread, and read/delete marks.
import { HttpError, json } from '../lib/http.mjs';
import { ID } from '../lib/ids.mjs';
import { boolParam, choiceParam, intParam } from '../lib/query.mjs';
import { flag, text } from '../lib/validate.mjs';
import { KINDS } from '../mail/mailbox.mjs';

const KIND_FILTERS = ['personal', 'noise', ...KINDS.slice(1), 'all'];

export function letterOf(state, id) {
  const letter = ID.test(id) ? state.mailbox.byId(id) : null;
  if (!letter) throw new HttpError(404, 'Письмо не найдено');
  return letter;
}

function filters(query) {
  const kind = choiceParam(query, 'kind', KIND_FILTERS);
  const direction = choiceParam(query, 'direction', ['inbound', 'sent', 'all']);
  const q = query.get('q')?.trim() || null;
  if (q && q.length > 500) throw new HttpError(422, 'Слишком длинный поисковый запрос');
  return {
    folder: query.get('folder') || null,
    kind: kind === 'all' ? null : kind,
    direction: direction === 'all' ? null : direction,
    q,
    unread: boolParam(query, 'unread', false),
  };
}

export function register(router, { state }) {
  router.get('/api/emails', (ctx) => {
    const options = {
      threaded: boolParam(ctx.query, 'threaded', true),
      limit: intParam(ctx.query, 'limit', { min: 1, max: 500, fallback: 100 }),
      offset: intParam(ctx.query, 'offset', { min: 0, max: 1_000_000, fallback: 0 }),
    };
    return json(state.mailbox.list(filters(ctx.query), options));
  });

  router.get('/api/emails/unread-count', (ctx) =>
    json({ unread: state.mailbox.unreadCount(filters(ctx.query)) }),
  );

  // The count the mail server itself reports for the inbox.
  router.get('/api/emails/unread-server', () =>
    json({ ok: true, unread: state.mailbox.unreadCount({ folder: 'INBOX' }), folder: 'INBOX' }),
  );

  // Whole letters for reading without a connection: the newest personal
  // letters in each direction.
  router.get('/api/emails/offline', (ctx) => {
    const per = intParam(ctx.query, 'per_direction', { min: 1, max: 300, fallback: 100 });
    const pick = (direction) => state.mailbox.select({ kind: 'personal', direction }).slice(0, per);
    return json([...pick('inbound'), ...pick('sent')].map((l) => state.mailbox.full(l)));
  });

  router.post('/api/emails/seen-all', async (ctx) => {
    const body = await ctx.json();
    const folder = text(body, 'folder', { max: 200 });
    const kind = body.kind ?? null;
    const direction = body.direction ?? null;
    if (kind !== null && !KIND_FILTERS.includes(kind))
      throw new HttpError(422, 'Поле «kind»: неизвестный вид писем');
    if (direction !== null && !['inbound', 'sent', 'all'].includes(direction))
      throw new HttpError(422, 'Поле «direction»: допустимо «inbound», «sent», «all»');
    const letters = state.mailbox.select({
      folder,
      kind: kind === 'all' ? null : kind,
      direction: direction === 'all' ? null : direction,
      unread: true,
    });
    letters.forEach((l) => state.mailbox.setSeen(l, true));
    return json({ ok: true, updated: letters.length });
  });

  router.get('/api/emails/:id', (ctx) => json(state.mailbox.full(letterOf(state, ctx.params.id))));

  router.get('/api/emails/:id/thread', (ctx) => {
    const letter = letterOf(state, ctx.params.id);
    const withBodies = !boolParam(ctx.query, 'metadata_only', false);
    return json(
      state.mailbox
        .thread(letter)
        .map((item) => state.mailbox.threadItem(item, letter, withBodies)),
    );
  });

  router.post('/api/emails/:id/seen', async (ctx) => {
    const letter = letterOf(state, ctx.params.id);
    const seen = flag(await ctx.json(), 'seen', true);
    state.mailbox.setSeen(letter, seen);
    return json({ ok: true, id: letter.id, seen, flags: [...letter.flags] });
  });

  // Moves the letter to the trash on the mail server; it stays readable
  // from the archive, marked deleted.
  router.post('/api/emails/:id/delete', (ctx) => {
    const letter = letterOf(state, ctx.params.id);
    letter.deleted = true;
    return json({ ok: true, id: letter.id });
  });
}
