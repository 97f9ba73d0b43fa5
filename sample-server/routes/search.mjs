// Mail search with its explanation of each match, and the relevance marks
// (the letter the user wanted for a query) kept as an evaluation set.
import { searchMail } from '../chat/search.mjs';
import { HttpError, json } from '../lib/http.mjs';
import { choiceParam } from '../lib/query.mjs';
import { iso } from '../lib/time.mjs';
import { choice, text } from '../lib/validate.mjs';

const DATE = /^(\d{4})-(\d{2})-(\d{2})$/;
const DIRECTIONS = ['inbound', 'sent'];

// "2025-03-05" → local midnight of that day (the end bound is the next midnight).
function dayParam(query, name, { end = false } = {}) {
  const raw = query.get(name);
  if (raw === null || raw === '') return null;
  const m = DATE.exec(raw);
  const [year, month, day] = m ? [Number(m[1]), Number(m[2]) - 1, Number(m[3])] : [];
  const date = m ? new Date(year, month, day) : null;
  if (!date || date.getFullYear() !== year || date.getMonth() !== month || date.getDate() !== day)
    throw new HttpError(422, `Параметр «${name}» должен быть датой ГГГГ-ММ-ДД`);
  if (end) date.setDate(day + 1);
  return date.getTime();
}

function filterText(body, key) {
  const value = text(body, key, { max: 500 });
  return value === null || value.trim() === '' ? null : value.trim();
}

export function register(router, { state }) {
  router.get('/api/chat/search', (ctx) => {
    const q = (ctx.query.get('q') ?? '').trim();
    if (q.length < 2) throw new HttpError(422, 'Запрос должен быть не короче 2 символов');
    const found = searchMail(state.mailbox, {
      q,
      sender: ctx.query.get('sender')?.trim() || null,
      recipient: ctx.query.get('recipient')?.trim() || null,
      direction: choiceParam(ctx.query, 'direction', DIRECTIONS),
      dateFrom: dayParam(ctx.query, 'date_from'),
      dateTo: dayParam(ctx.query, 'date_to', { end: true }),
    });
    return json({
      query: q,
      results: found.map(({ letter, chunk, metadata_rank, text_rank, vector_rank }) => ({
        email_id: letter.id,
        subject: letter.subject,
        date: iso(letter.sent_at),
        direction: letter.direction,
        sender: letter.from.name || letter.from.address || null,
        chunk_text: chunk,
        metadata_rank,
        text_rank,
        vector_rank,
      })),
    });
  });

  router.get('/api/chat/search/evaluation', () => {
    const queries = new Set(state.chat.marks.map((m) => m.query.toLowerCase()));
    return json({ count: state.chat.marks.length, queries: queries.size });
  });

  router.post('/api/chat/search/feedback', async (ctx) => {
    const body = await ctx.json();
    const query = text(body, 'query', { required: true, max: 1000 }).trim();
    const emailId = text(body, 'email_id', { required: true, max: 64 });
    if (!state.mailbox.byId(emailId)) throw new HttpError(422, 'Письмо из «email_id» не найдено');
    const date = (key) => {
      const value = filterText(body, key);
      if (value !== null && !DATE.test(value))
        throw new HttpError(422, `Поле «${key}» должно быть датой ГГГГ-ММ-ДД`);
      return value;
    };
    state.chat.marks.push({
      query,
      sender: filterText(body, 'sender'),
      recipient: filterText(body, 'recipient'),
      direction: body.direction ? choice(body, 'direction', DIRECTIONS) : null,
      date_from: date('date_from'),
      date_to: date('date_to'),
      email_id: emailId.toLowerCase(),
      created_at: iso(ctx.now),
    });
    return json({ count: state.chat.marks.length });
  });
}
