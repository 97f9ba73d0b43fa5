// The summary of the day: mail counters, urgent tasks, due reminders and
// today's meetings.
import { json } from '../lib/http.mjs';
import { DAY, iso, startOfDay } from '../lib/time.mjs';

// The unanswered counter covers this many days.
const UNANSWERED_DAYS = 14;

// Threads whose last letter came to the owner personally, recently, and
// was not answered: the last letter of each, newest first.
export function unansweredThreads(mailbox, now) {
  const since = now - UNANSWERED_DAYS * DAY;
  const me = mailbox.owner.address;
  const threads = new Map();
  for (const letter of mailbox.select({
    folder: 'INBOX',
    kind: 'personal',
    direction: 'inbound',
  })) {
    if (letter.received_at < since || threads.has(letter.thread_id)) continue;
    const live = mailbox.thread(letter).filter((l) => !l.deleted);
    const last = live[live.length - 1];
    if (
      last === letter &&
      !letter.flags.has('\\Answered') &&
      letter.to.some((p) => p.address === me)
    )
      threads.set(letter.thread_id, letter);
  }
  return [...threads.values()];
}

const unanswered = (mailbox, now) => unansweredThreads(mailbox, now).length;

export function dashboard(state, now) {
  const urgent = state.tasks
    .all()
    .filter((t) => t.status !== 'done' && (t.category === 'urgent' || state.tasks.isOverdue(t)))
    .sort(
      (a, b) =>
        Number(state.tasks.isOverdue(b)) - Number(state.tasks.isOverdue(a)) ||
        (a.due_at ?? Infinity) - (b.due_at ?? Infinity),
    )
    .map((t) => ({
      id: t.id,
      title: t.title,
      due_at: iso(t.due_at),
      due_text: t.due_text,
      overdue: state.tasks.isOverdue(t),
      category: t.category,
    }));
  return {
    mail: {
      unanswered: unanswered(state.mailbox, now),
      unread: state.mailbox.unreadCount({ kind: 'personal', direction: 'inbound' }),
      days: UNANSWERED_DAYS,
    },
    urgent,
    reminders_due: state.reminders
      .due()
      .map((r) => ({ id: r.id, title: r.title, task_id: r.task_id, remind_at: iso(r.remind_at) })),
    events: state.calendar.range(startOfDay(now), 1),
    calendar_error: null,
  };
}

export function register(router, { state }) {
  router.get('/api/dashboard', (ctx) => json(dashboard(state, ctx.now)));
}
