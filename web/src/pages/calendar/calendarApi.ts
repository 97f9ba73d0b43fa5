// The calendar endpoints as the calendar page uses them, with the answer checked at the
// boundary: events whose start cannot be read are left out and counted.
import { callJson, isQueued } from '../../api/client';

export interface Attendee {
  name: string | null;
  status: string | null;
}

export interface CalendarEvent {
  uid: string | null;
  href: string | null;
  start: string;
  /** Start in milliseconds, read once. */
  startMs: number;
  /** End in milliseconds; an event without an end lasts one hour. */
  endMs: number;
  hasEnd: boolean;
  end: string | null;
  all_day: boolean;
  summary: string;
  location: string | null;
  organizer: string | null;
  attendees: Attendee[];
  note: string | null;
  optional: boolean;
  overlap: string | number | null;
  recurring: boolean;
  recurrence_id: string | null;
}

export interface CalendarAnswer {
  ok: boolean;
  error: string | null;
  events: CalendarEvent[];
  /** Events of the answer that could not be read (no readable start). */
  unreadable: number;
}

const HOUR_MS = 3_600_000;
export const UNAVAILABLE = 'Календарь недоступен';
const SHAPE = 'Сервер прислал календарь в неожиданном виде';

type Row = Record<string, unknown>;
const isRow = (value: unknown): value is Row =>
  typeof value === 'object' && value !== null && !Array.isArray(value);
const text = (value: unknown): string | null =>
  typeof value === 'string' && value.trim() !== '' ? value : null;

function attendee(row: unknown): Attendee | null {
  if (typeof row === 'string') return { name: text(row), status: null };
  if (!isRow(row)) return null;
  return { name: text(row.name), status: text(row.status) };
}

export function parseEvent(row: unknown): CalendarEvent | null {
  if (!isRow(row) || typeof row.start !== 'string') return null;
  const startMs = Date.parse(row.start);
  if (Number.isNaN(startMs)) return null;
  const end = text(row.end);
  const parsedEnd = end === null ? Number.NaN : Date.parse(end);
  const hasEnd = !Number.isNaN(parsedEnd) && parsedEnd >= startMs;
  const overlap = row.overlap;
  return {
    uid: text(row.uid),
    href: text(row.href),
    start: row.start,
    startMs,
    endMs: hasEnd ? parsedEnd : startMs + HOUR_MS,
    hasEnd,
    end: hasEnd ? end : null,
    all_day: row.all_day === true,
    summary: text(row.summary) ?? '',
    location: text(row.location),
    organizer: text(row.organizer),
    attendees: Array.isArray(row.attendees)
      ? row.attendees.map(attendee).filter((a): a is Attendee => a !== null)
      : [],
    note: text(row.note),
    optional: row.optional === true,
    overlap:
      (typeof overlap === 'number' && Number.isFinite(overlap)) ||
      (typeof overlap === 'string' && overlap !== '')
        ? overlap
        : null,
    recurring: row.recurring === true,
    recurrence_id: text(row.recurrence_id),
  };
}

export function parseCalendar(answer: unknown): CalendarAnswer {
  if (!isRow(answer) || (answer.events !== undefined && !Array.isArray(answer.events)))
    return { ok: false, error: SHAPE, events: [], unreadable: 0 };
  const rows: unknown[] = Array.isArray(answer.events) ? answer.events : [];
  const events = rows
    .map(parseEvent)
    .filter((e): e is CalendarEvent => e !== null)
    .sort((a, b) => a.startMs - b.startMs || Number(b.all_day) - Number(a.all_day));
  return {
    ok: answer.ok !== false,
    error: text(answer.error),
    events,
    unreadable: rows.length - events.length,
  };
}

export async function fetchEvents(
  start: string,
  days: number,
  signal?: AbortSignal,
): Promise<CalendarAnswer> {
  try {
    const path = `/api/calendar/events?start=${start}&days=${days}`;
    return parseCalendar(await callJson<unknown>(path, { signal }));
  } catch (failure) {
    if (signal?.aborted) throw failure;
    return { ok: false, error: UNAVAILABLE, events: [], unreadable: 0 };
  }
}

export type WriteResult = 'done' | 'queued';

export type PrefChange = { optional: boolean } | { note: string };

export async function savePrefs(event: CalendarEvent, change: PrefChange): Promise<WriteResult> {
  const answer = await callJson<unknown>('/api/calendar/prefs', {
    method: 'POST',
    body: JSON.stringify({ uid: event.uid, start: event.start, ...change }),
  });
  return isQueued(answer) ? 'queued' : 'done';
}

export async function deleteEvent(event: CalendarEvent, series: boolean): Promise<WriteResult> {
  const answer = await callJson<unknown>('/api/calendar/events/delete', {
    method: 'POST',
    body: JSON.stringify({
      href: event.href,
      start: event.start,
      recurrence_id: event.recurrence_id,
      series,
    }),
  });
  return isQueued(answer) ? 'queued' : 'done';
}
