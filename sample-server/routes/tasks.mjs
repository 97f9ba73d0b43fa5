// Tasks of the board and their reminders.
import { HttpError, json, noContent } from '../lib/http.mjs';
import { ID } from '../lib/ids.mjs';
import { parseWhen } from '../lib/when.mjs';
import { choice, flag, moment, text } from '../lib/validate.mjs';
import { CATEGORIES, STATUSES } from '../store/tasks.mjs';

const TITLE_MAX = 300;

function createTask(state, body) {
  const clientId = text(body, 'client_id', { max: 64 });
  if (clientId !== null && !ID.test(clientId))
    throw new HttpError(422, 'Поле «client_id» должно быть идентификатором из 0–9, a–f и «-»');
  const sourceId = text(body, 'source_email_id', { max: 64 });
  const source = sourceId ? state.mailbox.byId(sourceId) : null;
  if (sourceId && !source) throw new HttpError(422, 'Письмо-источник не найдено');
  return state.tasks.create({
    id: clientId,
    title: text(body, 'title', { required: true, max: TITLE_MAX }),
    details: text(body, 'details', { max: 5000 }),
    due_at: moment(body, 'due_at'),
    due_text: text(body, 'due_text', { max: 200 }),
    category: choice(body, 'category', CATEGORIES, 'medium'),
    personal: flag(body, 'personal', false),
    status: choice(body, 'status', STATUSES, 'inbox'),
    source_email_id: source?.id ?? null,
    source_subject: source?.subject ?? null,
  });
}

export function register(router, { state }) {
  const tasks = () => state.tasks;

  router.get('/api/tasks', () => json(tasks().list()));

  router.post('/api/tasks', async (ctx) => {
    const { task, created } = createTask(state, await ctx.json());
    return json(tasks().view(task), created ? 201 : 200);
  });

  router.post('/api/tasks/:id/category', async (ctx) => {
    const task = tasks().get(ctx.params.id);
    task.category = choice(await ctx.json(), 'category', CATEGORIES);
    return json(tasks().view(task));
  });

  router.post('/api/tasks/:id/personal', async (ctx) => {
    const task = tasks().get(ctx.params.id);
    task.personal = flag(await ctx.json(), 'personal');
    return json(tasks().view(task));
  });

  router.post('/api/tasks/:id/status', async (ctx) => {
    const task = tasks().get(ctx.params.id);
    tasks().setStatus(task, choice(await ctx.json(), 'status', STATUSES));
    return json(tasks().view(task));
  });

  router.patch('/api/tasks/:id', async (ctx) => {
    const task = tasks().get(ctx.params.id);
    const body = await ctx.json();
    const title = text(body, 'title', { max: TITLE_MAX });
    if (title !== null && title.trim() === '')
      throw new HttpError(422, 'Поле «title» не может быть пустым');
    tasks().edit(task, {
      title,
      details: 'details' in body ? text(body, 'details', { max: 5000 }) : undefined,
      due_at: moment(body, 'due_at'),
      due_text: 'due_text' in body ? text(body, 'due_text', { max: 200 }) : undefined,
      clear_due: flag(body, 'clear_due', false),
    });
    return json(tasks().view(task));
  });

  router.delete('/api/tasks/:id', (ctx) => {
    tasks().remove(tasks().get(ctx.params.id));
    return noContent();
  });

  // A reminder in words: "через час", "завтра утром", "в понедельник".
  router.post('/api/tasks/:id/reminder', async (ctx) => {
    const task = tasks().get(ctx.params.id);
    const when = text(await ctx.json(), 'when', { required: true, max: 200 }).trim();
    const at = parseWhen(when, ctx.now);
    if (at === null) throw new HttpError(422, `Не понял, когда напомнить: «${when}»`);
    if (at <= ctx.now) throw new HttpError(422, `Это время уже прошло: «${when}»`);
    const reminder = state.reminders.add({ task_id: task.id, title: task.title, remind_at: at });
    return json(state.reminders.view(reminder), 201);
  });
}
