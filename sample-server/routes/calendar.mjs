// Calendar events with the owner's notes and secondary marks, deleting
// occurrences, and putting a task into the calendar.
import { HttpError, json } from '../lib/http.mjs';
import { HOUR, parseDay } from '../lib/time.mjs';
import { intParam } from '../lib/query.mjs';
import { flag, moment, text } from '../lib/validate.mjs';

export function register(router, { state }) {
  router.get('/api/calendar/events', (ctx) => {
    const start = parseDay(ctx.query.get('start'));
    if (start === null) throw new HttpError(422, 'Параметр «start» должен быть датой ГГГГ-ММ-ДД');
    const days = intParam(ctx.query, 'days', { min: 1, max: 62, fallback: 1 });
    return json({ ok: true, error: null, events: state.calendar.range(start, days) });
  });

  router.post('/api/calendar/prefs', async (ctx) => {
    const body = await ctx.json();
    const uid = text(body, 'uid', { required: true, max: 500 });
    const start = moment(body, 'start');
    if (start === null) throw new HttpError(422, 'Не задано поле «start»');
    const changes = {};
    if ('optional' in body) changes.optional = flag(body, 'optional');
    if ('note' in body) changes.note = text(body, 'note', { max: 2000 })?.trim() || null;
    if (!Object.keys(changes).length) throw new HttpError(422, 'Нужно поле «optional» или «note»');
    const event = state.calendar.setPrefs(uid, start, changes);
    return json({ ok: true, event: state.calendar.view(event) });
  });

  router.post('/api/calendar/events/delete', async (ctx) => {
    const body = await ctx.json();
    const href = text(body, 'href', { required: true, max: 1000 });
    const start = moment(body, 'start');
    if (start === null) throw new HttpError(422, 'Не задано поле «start»');
    const removed = state.calendar.remove({ href, start, series: flag(body, 'series', false) });
    return json({ ok: true, removed });
  });

  // An hour in the calendar that ends at the task's deadline.
  router.post('/api/calendar/tasks/:id', (ctx) => {
    const task = state.tasks.get(ctx.params.id);
    if (task.due_at === null)
      throw new HttpError(422, 'У задачи нет срока — ставить в календарь нечего');
    if (!task.calendar_uid) {
      const uid = `task-${task.id}@gimn12-zar.ru`;
      state.calendar.add({
        uid,
        href: `/calendars/e.morozova/work/task-${task.id}.ics`,
        summary: task.title,
        start: task.due_at - HOUR,
        end: task.due_at,
      });
      task.calendar_uid = uid;
    }
    return json({ ok: true, uid: task.calendar_uid, task: state.tasks.view(task) });
  });
}
