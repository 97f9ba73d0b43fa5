import type { Reminder } from '@/api/resources/tasks';
import { formatDayTime, formatTime, toDate } from '../format/dates';

/** Due reminders first (earliest first), then the future ones in time order. */
export function orderReminders(list: readonly Reminder[], now: Date = new Date()): Reminder[] {
  const at = (item: Reminder) => toDate(item.remind_at)?.getTime() ?? 0;
  return [...list].sort((a, b) => {
    const dueA = at(a) <= now.getTime();
    const dueB = at(b) <= now.getTime();
    if (dueA !== dueB) return dueA ? -1 : 1;
    return at(a) - at(b);
  });
}

export function isDue(item: Reminder, now: Date = new Date()): boolean {
  return (toDate(item.remind_at)?.getTime() ?? 0) <= now.getTime();
}

function startOfDay(date: Date): number {
  return new Date(date.getFullYear(), date.getMonth(), date.getDate()).getTime();
}

/**
 * When a reminder fires, in words: the server's own phrase when it gave one, else "сейчас",
 * "через N мин", "сегодня в HH:MM", "завтра в HH:MM" or day, month and time.
 */
export function reminderWhen(
  item: Reminder,
  t: (text: string) => string,
  now: Date = new Date(),
): string {
  // The server's phrase counts only as a text; anything else falls back to the moment.
  if (typeof item.said === 'string' && item.said) return item.said;
  const at = toDate(item.remind_at);
  if (!at) return '';
  const ahead = at.getTime() - now.getTime();
  if (ahead <= 0) return t('сейчас');
  if (ahead < 3_600_000)
    return `${t('через')} ${Math.max(1, Math.round(ahead / 60_000))} ${t('мин')}`;
  const days = Math.round((startOfDay(at) - startOfDay(now)) / 86_400_000);
  if (days === 0) return `${t('сегодня в')} ${formatTime(at)}`;
  if (days === 1) return `${t('завтра в')} ${formatTime(at)}`;
  return formatDayTime(at);
}
