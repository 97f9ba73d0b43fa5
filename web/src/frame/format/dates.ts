import { getLocale } from '@/i18n/language';

type DateInput = string | number | Date | null | undefined;

/** Parses a server time (RFC 3339 text, milliseconds or a Date); null when missing or invalid. */
export function toDate(value: DateInput): Date | null {
  if (value === null || value === undefined || value === '') return null;
  const date = value instanceof Date ? new Date(value.getTime()) : new Date(value);
  return Number.isNaN(date.getTime()) ? null : date;
}

// Building a DateTimeFormat costs far more than formatting with one, and a list formats a date
// per row, so formatters are kept per locale and option set. The key also holds the local
// zone's winter and summer offsets: a formatter fixes the zone it was built in, and the
// machine may change zones while the page stays open.
const formatters = new Map<string, Intl.DateTimeFormat>();
const WINTER = new Date(2000, 0, 1);
const SUMMER = new Date(2000, 6, 1);

function formatter(name: string, options: Intl.DateTimeFormatOptions): Intl.DateTimeFormat {
  const locale = getLocale();
  const key = `${locale}|${name}|${WINTER.getTimezoneOffset()}|${SUMMER.getTimezoneOffset()}`;
  let found = formatters.get(key);
  if (!found) {
    found = new Intl.DateTimeFormat(locale, options);
    formatters.set(key, found);
  }
  return found;
}

const TIME: Intl.DateTimeFormatOptions = { hour: '2-digit', minute: '2-digit', hourCycle: 'h23' };
const DAY_MONTH: Intl.DateTimeFormatOptions = { day: 'numeric', month: 'short' };
const DAY_MONTH_YEAR: Intl.DateTimeFormatOptions = { ...DAY_MONTH, year: 'numeric' };
const FULL: Intl.DateTimeFormatOptions = {
  day: 'numeric',
  month: 'long',
  year: 'numeric',
  ...TIME,
};
const DAY_TIME: Intl.DateTimeFormatOptions = { ...DAY_MONTH, ...TIME };
const LONG_DAY: Intl.DateTimeFormatOptions = { day: 'numeric', month: 'long' };
const WEEKDAY: Intl.DateTimeFormatOptions = { weekday: 'long' };

function sameDay(a: Date, b: Date): boolean {
  return (
    a.getFullYear() === b.getFullYear() &&
    a.getMonth() === b.getMonth() &&
    a.getDate() === b.getDate()
  );
}

/** Hours and minutes on a 24-hour clock, e.g. "09:05". */
export function formatTime(value: DateInput): string {
  const date = toDate(value);
  if (!date) return '—';
  return formatter('time', TIME).format(date);
}

/** Today's moments as "HH:MM", this year's as day and short month, older ones with the year. */
export function formatShortDate(value: DateInput, now: Date = new Date()): string {
  const date = toDate(value);
  if (!date) return '—';
  if (sameDay(date, now)) return formatTime(date);
  if (date.getFullYear() !== now.getFullYear())
    return formatter('day-month-year', DAY_MONTH_YEAR).format(date);
  return formatter('day-month', DAY_MONTH).format(date);
}

/** Day, long month, year, hours and minutes; "—" for a missing or invalid value. */
export function formatFullDate(value: DateInput): string {
  const date = toDate(value);
  if (!date) return '—';
  return formatter('full', FULL).format(date);
}

/** Day, short month and time, e.g. "5 мар., 14:30". */
export function formatDayTime(value: DateInput): string {
  const date = toDate(value);
  if (!date) return '—';
  return formatter('day-time', DAY_TIME).format(date);
}

/** "<day> <long month>, <long weekday>", the way a page header names today. */
export function formatDayHeading(date: Date = new Date()): string {
  const day = formatter('long-day', LONG_DAY).format(date);
  const weekday = formatter('weekday', WEEKDAY).format(date);
  return `${day}, ${weekday}`;
}
