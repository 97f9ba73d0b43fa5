// Agenda notices from the server's calendar, tasks and reminders: what to announce and when.
import { parseCalendar } from '@/api/resources/calendar';
import { records } from '@/api/resources/shape';
import { isDone, parseReminder, parseTask } from '@/api/resources/tasks';
import { t } from '@/i18n/translate';

export type AgendaKind = 'meeting' | 'task' | 'reminder';

export interface AgendaNotice {
  key: string;
  title: string;
  body: string;
  /** When to show it, in milliseconds. */
  at: number;
}

const MEETING_LEAD_MS = 15 * 60_000;
const BATCH_SHOWN = 3;

function parsed<T>(read: () => T[]): T[] {
  try {
    return read();
  } catch {
    return [];
  }
}

/** Meetings still to start get a notice 15 minutes before; one already started gets none. */
export function meetingNotices(calendar: unknown, now: number): AgendaNotice[] {
  const events = parsed(() => {
    const answer = parseCalendar(calendar);
    return answer.ok ? answer.events : [];
  });
  return events.flatMap((event) => {
    const start = Date.parse(event.start);
    if (event.all_day || !Number.isFinite(start) || start <= now) return [];
    const summary = event.summary.trim();
    const part = event.uid?.trim() || summary || 'event';
    const location = event.location.trim();
    return [
      {
        key: `meeting:${part}:${event.start}`,
        title: t('Встреча через 15 минут'),
        body: location ? `${summary} · ${location}` : summary,
        at: start - MEETING_LEAD_MS,
      },
    ];
  });
}

export function taskNotices(tasks: unknown): AgendaNotice[] {
  return parsed(() => records(tasks, parseTask)).flatMap((task) => {
    const due = task.due_at === null ? NaN : Date.parse(task.due_at);
    if (isDone(task) || !Number.isFinite(due)) return [];
    return [
      {
        key: `task:${String(task.id)}:${task.due_at}`,
        title: t('Задача просрочена'),
        body: task.title.trim(),
        at: due,
      },
    ];
  });
}

export function reminderNotices(reminders: unknown): AgendaNotice[] {
  return parsed(() => records(reminders, parseReminder)).flatMap((reminder) => {
    if (reminder.task_done) return [];
    return [
      {
        key: `reminder:${String(reminder.id)}:${reminder.remind_at}`,
        title: t('Напоминание'),
        body: reminder.title.trim(),
        at: Date.parse(reminder.remind_at),
      },
    ];
  });
}

/** One notice per key, earliest first. */
export function dedupeAndSort(notices: readonly AgendaNotice[]): AgendaNotice[] {
  const byKey = new Map<string, AgendaNotice>();
  for (const notice of notices) if (!byKey.has(notice.key)) byKey.set(notice.key, notice);
  return [...byKey.values()].sort((a, b) => a.at - b.at);
}

/** Several overdue tasks (or due reminders) at once become one notice that lists them. */
export function batchNotice(
  kind: 'task' | 'reminder',
  due: readonly AgendaNotice[],
  at: number,
): AgendaNotice {
  const shown = due.slice(0, BATCH_SHOWN).map((notice) => notice.body);
  const rest = due.length - shown.length;
  const body = rest > 0 ? `${shown.join(' · ')} · ${t('И ещё задач:')} ${rest}` : shown.join(' · ');
  return {
    key: `task-overdue-batch:${due.map((notice) => notice.key).join('|')}`,
    title: t(kind === 'task' ? 'Просроченные задачи' : 'Напоминания'),
    body,
    at,
  };
}
