// Agenda notices from the server's calendar, tasks and reminders: what to announce and when.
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

function text(value: unknown): string {
  return typeof value === 'string' ? value.trim() : '';
}

function records(value: unknown): Record<string, unknown>[] {
  return Array.isArray(value)
    ? value.filter(
        (item): item is Record<string, unknown> => typeof item === 'object' && item !== null,
      )
    : [];
}

function moment(value: unknown): number {
  return typeof value === 'string' ? Date.parse(value) : NaN;
}

/** Meetings still to start get a notice 15 minutes before; one already started gets none. */
export function meetingNotices(calendar: unknown, now: number): AgendaNotice[] {
  if (typeof calendar !== 'object' || calendar === null) return [];
  const { ok, events } = calendar as { ok?: unknown; events?: unknown };
  if (ok !== true) return [];
  return records(events).flatMap((event) => {
    const start = moment(event.start);
    if (event.all_day || !Number.isFinite(start) || start <= now) return [];
    const part = text(event.uid) || text(event.summary) || 'event';
    const summary = text(event.summary);
    const location = text(event.location);
    return [
      {
        key: `meeting:${part}:${String(event.start)}`,
        title: t('Встреча через 15 минут'),
        body: location ? `${summary} · ${location}` : summary,
        at: start - MEETING_LEAD_MS,
      },
    ];
  });
}

export function taskNotices(tasks: unknown): AgendaNotice[] {
  return records(tasks).flatMap((task) => {
    const due = moment(task.due_at);
    if (task.status === 'done' || !Number.isFinite(due)) return [];
    return [
      {
        key: `task:${String(task.id)}:${String(task.due_at)}`,
        title: t('Задача просрочена'),
        body: text(task.title),
        at: due,
      },
    ];
  });
}

export function reminderNotices(reminders: unknown): AgendaNotice[] {
  return records(reminders).flatMap((reminder) => {
    const at = moment(reminder.remind_at);
    if (reminder.task_done || !Number.isFinite(at)) return [];
    return [
      {
        key: `reminder:${String(reminder.id)}:${String(reminder.remind_at)}`,
        title: t('Напоминание'),
        body: text(reminder.title),
        at,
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
