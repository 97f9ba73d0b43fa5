// The dashboard answer as the summary page reads it, checked field by field: a value of the
// wrong type is refused as a whole so the page reports it instead of drawing half a day.

export interface DashboardTask {
  id: string | number;
  title: string;
  due_at: string | null;
  due_text: string | null;
  overdue: boolean;
}

export interface DashboardEvent {
  uid: string;
  start: string;
  end: string | null;
  all_day: boolean;
  summary: string;
  location: string;
  optional: boolean;
  overlap: boolean;
}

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

type Row = Record<string, unknown>;

const isRow = (value: unknown): value is Row =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

function text(value: unknown): string | null {
  return typeof value === 'string' ? value : null;
}

function count(value: unknown): number | null {
  return typeof value === 'number' && Number.isFinite(value) ? value : null;
}

function list(value: unknown): unknown[] {
  if (value === undefined || value === null) return [];
  if (!Array.isArray(value)) throw new DashboardShapeError();
  return value;
}

function identifier(value: unknown): string | number | null {
  return typeof value === 'string' || typeof value === 'number' ? value : null;
}

function task(row: unknown): DashboardTask {
  if (!isRow(row) || typeof row.title !== 'string') throw new DashboardShapeError();
  const id = identifier(row.id);
  if (id === null) throw new DashboardShapeError();
  return {
    id,
    title: row.title,
    due_at: text(row.due_at),
    due_text: text(row.due_text),
    overdue: row.overdue === true,
  };
}

function event(row: unknown): DashboardEvent {
  if (!isRow(row) || typeof row.start !== 'string') throw new DashboardShapeError();
  return {
    uid: text(row.uid) ?? '',
    start: row.start,
    end: text(row.end),
    all_day: row.all_day === true,
    summary: text(row.summary) ?? '',
    location: text(row.location) ?? '',
    optional: row.optional === true,
    overlap: row.overlap === true,
  };
}

export function parseDashboard(answer: unknown): Dashboard {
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
    reminders: list(answer.reminders_due).map((row) => {
      if (!isRow(row) || typeof row.title !== 'string') throw new DashboardShapeError();
      return { title: row.title, task_id: identifier(row.task_id) };
    }),
    events: list(answer.events).map(event),
    calendarError: text(answer.calendar_error),
  };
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
