// Meetings from the calendar the server reads, the user's notes and secondary flags on them,
// and the connection to the CalDAV calendar itself.
import { isAbort } from '../errors';
import { callJson } from '../client';
import { t } from '@/i18n/translate';
import { sendJson } from './send';
import {
  count,
  identifier,
  isRow,
  list,
  records,
  requiredText,
  row,
  text,
  type Row,
} from './shape';

export interface Attendee {
  name: string | null;
  /** ACCEPTED, DECLINED, TENTATIVE, NEEDS-ACTION or another answer of the calendar's. */
  status: string | null;
}

/**
 * A value shared by the events that clash with each other (a server may only say true); null
 * when the event clashes with none.
 */
export type Overlap = string | number | true | null;

export interface CalendarEvent {
  uid: string | null;
  /** Present when the event can be deleted from the calendar. */
  href: string | null;
  start: string;
  end: string | null;
  all_day: boolean;
  summary: string;
  location: string;
  organizer: string | null;
  attendees: Attendee[];
  note: string | null;
  optional: boolean;
  overlap: Overlap;
  recurring: boolean;
  recurrence_id: string | null;
}

export interface CalendarAnswer {
  ok: boolean;
  error: string;
  events: CalendarEvent[];
}

function overlap(value: unknown): Overlap {
  if (value === true) return true;
  if (typeof value === 'string' && value !== '') return value;
  return count(value);
}

function attendee(value: unknown): Attendee {
  const item = isRow(value) ? value : {};
  return { name: text(item.name), status: text(item.status) };
}

/** One event; one without a start cannot be placed on any day and is refused. */
export function parseEvent(value: unknown): CalendarEvent {
  const item: Row = row(value);
  const uid = identifier(item.uid);
  return {
    uid: uid === null || uid === '' ? null : String(uid),
    href: text(item.href) || null,
    start: requiredText(item.start),
    end: text(item.end),
    all_day: item.all_day === true,
    summary: text(item.summary) ?? '',
    location: text(item.location) ?? '',
    organizer: text(item.organizer),
    attendees: list(item.attendees).map(attendee),
    note: text(item.note),
    optional: item.optional === true,
    overlap: overlap(item.overlap),
    recurring: item.recurring === true,
    recurrence_id: text(item.recurrence_id),
  };
}

export function parseCalendar(value: unknown): CalendarAnswer {
  const answer = row(value);
  return {
    ok: answer.ok === true,
    error: text(answer.error) ?? '',
    events: records(answer.events, parseEvent),
  };
}

export function eventsPath(start: string, days: number): string {
  return `/api/calendar/events?start=${encodeURIComponent(start)}&days=${days}`;
}

/**
 * The events of `days` days from the local day `start` (YYYY-MM-DD). A failed request reads as
 * an unavailable calendar, so the page shows one message whatever went wrong; a request the
 * caller gave up on still rejects.
 */
export async function fetchCalendar(
  start: string,
  days: number,
  signal?: AbortSignal,
): Promise<CalendarAnswer> {
  try {
    return parseCalendar(await callJson<unknown>(eventsPath(start, days), { signal }));
  } catch (error) {
    if (isAbort(error)) throw error;
    return { ok: false, error: t('Календарь недоступен'), events: [] };
  }
}

/** Which event a note or the secondary flag belongs to: the server keys them by both. */
export interface EventKey {
  uid: string;
  start: string;
}

export const setEventOptional = (key: EventKey, optional: boolean) =>
  sendJson('POST', '/api/calendar/prefs', { ...key, optional });

export const setEventNote = (key: EventKey, note: string) =>
  sendJson('POST', '/api/calendar/prefs', { ...key, note });

export interface EventDeletion {
  href: string;
  start: string;
  recurrence_id: string | null;
  /** True removes every occurrence of a recurring event, false only this one. */
  series: boolean;
}

export const deleteEvent = (deletion: EventDeletion) =>
  sendJson('POST', '/api/calendar/events/delete', deletion);

/** The CalDAV connection. Fields the page does not edit are sent back as the server gave them. */
export interface CalendarConnection extends Row {
  url: string;
  username: string;
  path: string;
  has_password: boolean;
}

export function parseConnection(value: unknown): CalendarConnection {
  const item = row(value);
  return {
    ...item,
    url: text(item.url) ?? '',
    username: text(item.username) ?? '',
    path: text(item.path) ?? '',
    has_password: item.has_password === true,
  };
}

export async function fetchCalendarConnection(): Promise<CalendarConnection> {
  return parseConnection(await callJson<unknown>('/api/calendar'));
}

/** `password` null keeps the stored one. */
export async function saveCalendarConnection(
  connection: CalendarConnection,
  password: string | null,
): Promise<CalendarConnection> {
  return parseConnection(await sendJson('PUT', '/api/calendar', { ...connection, password }));
}

export interface CalendarTest {
  ok: boolean;
  error: string;
  calendars: { path: string; name: string }[];
}

/** Tests what the server has stored, not what the form holds. */
export async function testCalendarConnection(): Promise<CalendarTest> {
  const answer = row(await sendJson('POST', '/api/calendar/test'));
  return {
    ok: answer.ok === true,
    error: text(answer.error) ?? '',
    calendars: list(answer.calendars).flatMap((value) => {
      if (!isRow(value) || typeof value.path !== 'string') return [];
      return [{ path: value.path, name: text(value.name) ?? value.path }];
    }),
  };
}
