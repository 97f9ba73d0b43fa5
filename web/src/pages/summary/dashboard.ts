// The dashboard answer as the summary page reads it, checked field by field: a value of the
// wrong type is refused as a whole so the page reports it instead of drawing half a day.
import { parseEvent, type CalendarEvent } from '@/api/resources/calendar';
import { identifier, isRow, list, count, text } from '@/api/resources/shape';
import { parseTask, type Task } from '@/api/resources/tasks';

export type DashboardTask = Task & { overdue: boolean };

export type DashboardEvent = CalendarEvent;

export interface Dashboard {
  mail: { unanswered: number | null; unread: number | null; days: number | null };
  urgent: DashboardTask[];
  reminders: { title: string; task_id: string | number | null }[];
  events: DashboardEvent[];
  calendarError: string | null;
}

export class DashboardShapeError extends Error {
  constructor() {
    super('Сервер прислал сводку в неожиданном виде');
    this.name = 'DashboardShapeError';
  }
}

function task(row: unknown): DashboardTask {
  return { ...parseTask(row), overdue: isRow(row) && row.overdue === true };
}

function reminder(row: unknown): Dashboard['reminders'][number] {
  if (!isRow(row) || typeof row.title !== 'string') throw new DashboardShapeError();
  return { title: row.title, task_id: identifier(row.task_id) };
}

function read(answer: unknown): Dashboard {
  if (!isRow(answer)) throw new DashboardShapeError();
  const mail = answer.mail ?? {};
  if (!isRow(mail)) throw new DashboardShapeError();
  return {
    mail: {
      unanswered: count(mail.unanswered),
      unread: count(mail.unread),
      days: count(mail.days),
    },
    urgent: list(answer.urgent).map(task),
    reminders: list(answer.reminders_due).map(reminder),
    events: list(answer.events).map(parseEvent),
    calendarError: text(answer.calendar_error),
  };
}

export function parseDashboard(answer: unknown): Dashboard {
  try {
    return read(answer);
  } catch {
    throw new DashboardShapeError();
  }
}

const HOUR_MS = 3_600_000;

function endOf(item: DashboardEvent): number {
  const start = new Date(item.start).getTime();
  const end = item.end ? new Date(item.end).getTime() : Number.NaN;
  return Number.isNaN(end) ? start + HOUR_MS : end;
}

/** Events still worth showing: all-day ones, and timed ones that have not ended yet. */
export function remainingEvents(events: DashboardEvent[], now: Date): DashboardEvent[] {
  return events.filter((item) => item.all_day || endOf(item) >= now.getTime());
}

/** A timed event under way: started, and now is before its end (start + 1 h without one). */
export function isRunning(item: DashboardEvent, now: Date): boolean {
  if (item.all_day) return false;
  const start = new Date(item.start).getTime();
  return start <= now.getTime() && now.getTime() < endOf(item);
}
