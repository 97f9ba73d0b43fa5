// Reminders: the list, snoozing and dismissing.
import { json, noContent } from '../lib/http.mjs';
import { integer } from '../lib/validate.mjs';

// A snooze longer than a week is a mistake, not a reminder.
const MAX_SNOOZE_MINUTES = 7 * 24 * 60;

export function register(router, { state }) {
  router.get('/api/reminders', () => json(state.reminders.list()));

  router.post('/api/reminders/:id/snooze', async (ctx) => {
    const reminder = state.reminders.get(ctx.params.id);
    const minutes = integer(await ctx.json(), 'minutes', {
      min: 1,
      max: MAX_SNOOZE_MINUTES,
      fallback: 30,
    });
    state.reminders.snooze(reminder, minutes);
    return json(state.reminders.view(reminder));
  });

  router.post('/api/reminders/:id/dismiss', (ctx) => {
    state.reminders.remove(state.reminders.get(ctx.params.id));
    return json({ ok: true });
  });

  router.delete('/api/reminders/:id', (ctx) => {
    state.reminders.remove(state.reminders.get(ctx.params.id));
    return noContent();
  });
}
