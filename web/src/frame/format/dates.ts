import { getLocale } from '../../i18n/language';

type DateInput = string | number | Date | null | undefined;

/** Parses a server time (RFC 3339 text, milliseconds or a Date); null when missing or invalid. */
export function toDate(value: DateInput): Date | null {
  if (value === null || value === undefined || value === '') return null;
  const date = value instanceof Date ? new Date(value.getTime()) : new Date(value);
  return Number.isNaN(date.getTime()) ? null : date;
}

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
  return new Intl.DateTimeFormat(getLocale(), {
    hour: '2-digit',
    minute: '2-digit',
    hourCycle: 'h23',
  }).format(date);
}

/** Today's moments as "HH:MM", this year's as day and short month, older ones with the year. */
export function formatShortDate(value: DateInput, now: Date = new Date()): string {
  const date = toDate(value);
  if (!date) return '—';
  if (sameDay(date, now)) return formatTime(date);
  const options: Intl.DateTimeFormatOptions = { day: 'numeric', month: 'short' };
  if (date.getFullYear() !== now.getFullYear()) options.year = 'numeric';
  return new Intl.DateTimeFormat(getLocale(), options).format(date);
}

/** Day, long month, year, hours and minutes; "—" for a missing or invalid value. */
export function formatFullDate(value: DateInput): string {
  const date = toDate(value);
  if (!date) return '—';
  return new Intl.DateTimeFormat(getLocale(), {
    day: 'numeric',
    month: 'long',
    year: 'numeric',
    hour: '2-digit',
    minute: '2-digit',
    hourCycle: 'h23',
  }).format(date);
}

/** Day, short month and time, e.g. "5 мар., 14:30". */
export function formatDayTime(value: DateInput): string {
  const date = toDate(value);
  if (!date) return '—';
  return new Intl.DateTimeFormat(getLocale(), {
    day: 'numeric',
    month: 'short',
    hour: '2-digit',
    minute: '2-digit',
    hourCycle: 'h23',
  }).format(date);
}

/** "<day> <long month>, <long weekday>", the way a page header names today. */
export function formatDayHeading(date: Date = new Date()): string {
  const locale = getLocale();
  const day = new Intl.DateTimeFormat(locale, { day: 'numeric', month: 'long' }).format(date);
  const weekday = new Intl.DateTimeFormat(locale, { weekday: 'long' }).format(date);
  return `${day}, ${weekday}`;
}

/** A local calendar day as YYYY-MM-DD. */
export function isoDay(date: Date = new Date()): string {
  const pad = (n: number) => String(n).padStart(2, '0');
  return `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;
}
