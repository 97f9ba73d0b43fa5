// The day plan's arithmetic: which meetings clash as one group, and the breaks between them.
import { localDate } from '@/lib/localDate';
import type { PlannedEvent as CalendarEvent } from './plannedEvents';

const MINUTE_MS = 60_000;
const TIGHT_MS = 5 * MINUTE_MS;

/** The words between two meetings, or null when they overlap. */
export function breakText(
  gapMs: number,
  t: (text: string) => string = (text) => text,
): string | null {
  if (gapMs < 0) return null;
  if (gapMs < TIGHT_MS) return t('без перерыва');
  const minutes = Math.round(gapMs / MINUTE_MS);
  const hours = Math.floor(minutes / 60);
  const rest = minutes % 60;
  const parts: string[] = [];
  if (hours > 0) parts.push(`${hours} ${t('ч')}`);
  if (rest > 0 || hours === 0) parts.push(`${rest} ${t('мин')}`);
  return `${t('перерыв')} ${parts.join(' ')}`;
}

export type PlanItem =
  | { kind: 'break'; text: string; key: string }
  | { kind: 'group'; events: CalendarEvent[]; clash: boolean; key: string };

export const eventKey = (event: CalendarEvent): string =>
  `${event.uid ?? event.summary}|${event.start}`;

/**
 * Groups main meetings in their order: a meeting whose overlap mark equals the previous
 * group's joins it, any other starts a new group. Before each group with timed meetings comes
 * the break from the latest end so far.
 */
export function dayPlan(
  events: readonly CalendarEvent[],
  t: (text: string) => string = (text) => text,
): PlanItem[] {
  const groups: { overlap: CalendarEvent['overlap']; events: CalendarEvent[] }[] = [];
  for (const event of events) {
    if (event.optional) continue;
    const last = groups[groups.length - 1];
    if (last && event.overlap !== null && event.overlap === last.overlap) last.events.push(event);
    else groups.push({ overlap: event.overlap, events: [event] });
  }
  const items: PlanItem[] = [];
  let latestEnd: number | null = null;
  for (const group of groups) {
    const timed = group.events.filter((e) => !e.all_day);
    const key = eventKey(group.events[0]);
    if (timed.length > 0) {
      const start = Math.min(...timed.map((e) => e.startMs));
      const text = latestEnd === null ? null : breakText(start - latestEnd, t);
      if (text) items.push({ kind: 'break', text, key: `break|${key}` });
      const end = Math.max(...timed.map((e) => e.endMs));
      latestEnd = latestEnd === null ? end : Math.max(latestEnd, end);
    }
    items.push({ kind: 'group', events: group.events, clash: group.events.length > 1, key });
  }
  return items;
}

export type WeekItem =
  | { kind: 'break'; text: string; key: string }
  | { kind: 'event'; event: CalendarEvent; key: string };

/** One week column: main meetings with the breaks between timed ones, meeting by meeting. */
export function weekColumn(
  events: readonly CalendarEvent[],
  t: (text: string) => string = (text) => text,
): WeekItem[] {
  const items: WeekItem[] = [];
  let latestEnd: number | null = null;
  for (const event of events) {
    if (event.optional) continue;
    const key = eventKey(event);
    if (!event.all_day) {
      const text = latestEnd === null ? null : breakText(event.startMs - latestEnd, t);
      if (text) items.push({ kind: 'break', text, key: `break|${key}` });
      latestEnd = latestEnd === null ? event.endMs : Math.max(latestEnd, event.endMs);
    }
    items.push({ kind: 'event', event, key });
  }
  return items;
}

/** Events belong to the local day of their start. */
export function eventsOfDay(events: readonly CalendarEvent[], day: string): CalendarEvent[] {
  return events.filter((event) => localDate(new Date(event.startMs)) === day);
}

/** A timed meeting under way now. */
export const isRunning = (event: CalendarEvent, now: number): boolean =>
  !event.all_day && event.startMs <= now && now < event.endMs;

export function addDays(date: Date, days: number): Date {
  return new Date(date.getFullYear(), date.getMonth(), date.getDate() + days);
}
