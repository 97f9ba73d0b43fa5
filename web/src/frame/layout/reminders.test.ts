import { describe, expect, it } from 'vitest';
import type { Reminder } from '@/api/resources/tasks';
import { orderReminders, reminderWhen } from './reminders';

const now = new Date(2026, 4, 14, 12, 0);
const at = (d: Date) => d.toISOString();
const same = (s: string) => s;

function reminder(id: number, when: Date, said?: string): Reminder {
  return {
    id,
    title: `r${id}`,
    remind_at: at(when),
    said: said ?? null,
    task_id: null,
    task_done: false,
  };
}

describe('reminder times', () => {
  it.each([
    [new Date(2026, 4, 14, 11, 0), 'сейчас'],
    [new Date(2026, 4, 14, 12, 25), 'через 25 мин'],
    [new Date(2026, 4, 14, 18, 5), 'сегодня в 18:05'],
    [new Date(2026, 4, 15, 9, 0), 'завтра в 09:00'],
  ])('%s reads %j', (when, text) => {
    expect(reminderWhen(reminder(1, when), same, now)).toBe(text);
  });

  it('prefers the phrase the server gave and falls back to day and month', () => {
    expect(
      reminderWhen(reminder(1, new Date(2026, 4, 20, 9, 0), 'в пятницу утром'), same, now),
    ).toBe('в пятницу утром');
    expect(reminderWhen(reminder(1, new Date(2026, 4, 20, 9, 0)), same, now)).toMatch(
      /20 мая.*09:00/,
    );
  });

  it('orders due reminders before future ones', () => {
    const list = [
      reminder(1, new Date(2026, 4, 14, 15, 0)),
      reminder(2, new Date(2026, 4, 14, 11, 0)),
      reminder(3, new Date(2026, 4, 14, 13, 0)),
      reminder(4, new Date(2026, 4, 14, 9, 0)),
    ];
    expect(orderReminders(list, now).map((item) => item.id)).toEqual([4, 2, 3, 1]);
  });
});
