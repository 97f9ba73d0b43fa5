// Events with their times read once, as the plan needs them. The records and calls are the
// shared calendar resource's; an event whose start cannot be read as a moment is left out and
// counted, so the page can say so instead of placing it on no day.
import {
  deleteEvent,
  fetchCalendar,
  setEventNote,
  setEventOptional,
  type CalendarAnswer,
  type CalendarEvent,
} from '@/api/resources/calendar';

export interface PlannedEvent extends CalendarEvent {
  startMs: number;
  /** End in milliseconds; an event without a readable end lasts one hour. */
  endMs: number;
  hasEnd: boolean;
}

export interface PlannedAnswer {
  ok: boolean;
  error: string;
  events: PlannedEvent[];
  unreadable: number;
}

const HOUR_MS = 3_600_000;

export function planned(event: CalendarEvent): PlannedEvent | null {
  const startMs = Date.parse(event.start);
  if (Number.isNaN(startMs)) return null;
  const end = event.end === null ? Number.NaN : Date.parse(event.end);
  const hasEnd = !Number.isNaN(end) && end >= startMs;
  return { ...event, startMs, endMs: hasEnd ? end : startMs + HOUR_MS, hasEnd };
}

export function plannedAnswer(answer: CalendarAnswer): PlannedAnswer {
  const events = answer.events
    .map(planned)
    .filter((e): e is PlannedEvent => e !== null)
    .sort((a, b) => a.startMs - b.startMs || Number(b.all_day) - Number(a.all_day));
  return {
    ok: answer.ok,
    error: answer.error,
    events,
    unreadable: answer.events.length - events.length,
  };
}

// A server that takes longer has hung: the cached range, or an unavailable calendar, shows.
const READ_TIMEOUT_MS = 20_000;

export const fetchPlanned = async (start: string, days: number, signal: AbortSignal) =>
  plannedAnswer(
    await fetchCalendar(
      start,
      days,
      AbortSignal.any([signal, AbortSignal.timeout(READ_TIMEOUT_MS)]),
    ),
  );

export type PrefChange = { optional: boolean } | { note: string };

/** Only for events with a uid: the server keeps notes and marks by uid and start. */
export function savePrefs(event: PlannedEvent & { uid: string }, change: PrefChange) {
  const key = { uid: event.uid, start: event.start };
  return 'note' in change ? setEventNote(key, change.note) : setEventOptional(key, change.optional);
}

export function removeEvent(event: PlannedEvent & { href: string }, series: boolean) {
  return deleteEvent({
    href: event.href,
    start: event.start,
    recurrence_id: event.recurrence_id,
    series,
  });
}
