import { describe, expect, test } from 'vitest';
import { parseCalendar } from '@/api/resources/calendar';
import { plannedAnswer, type PlannedEvent as CalendarEvent } from './plannedEvents';
import { breakText, dayPlan, eventsOfDay, weekColumn } from './plan';

const MIN = 60_000;

// Events of one local day; times as "HH:MM", end optional, "all" for all day.
function day(...rows: [string, string | null, Partial<CalendarEvent>?][]): CalendarEvent[] {
  const at = (hhmm: string) => {
    const [h, m] = hhmm.split(':').map(Number);
    return new Date(2026, 2, 10, h, m).toISOString();
  };
  return plannedAnswer(
    parseCalendar({
      ok: true,
      events: rows.map(([start, end, extra], i) => ({
        uid: `e${i}`,
        summary: `Встреча ${i}`,
        start: start === 'all' ? at('00:00') : at(start),
        end: end === null ? null : at(end),
        all_day: start === 'all',
        ...extra,
      })),
    }),
  ).events;
}

const shape = (items: ReturnType<typeof dayPlan>) =>
  items.map((item) =>
    item.kind === 'break' ? item.text : item.events.map((e) => e.summary).join(' + '),
  );

describe('break text', () => {
  test.each([
    [-1, null],
    [0, 'без перерыва'],
    [3 * MIN, 'без перерыва'],
    [4 * MIN + 59_000, 'без перерыва'],
    [5 * MIN, 'перерыв 5 мин'],
    [45 * MIN + 20_000, 'перерыв 45 мин'],
    [59 * MIN + 40_000, 'перерыв 1 ч'],
    [60 * MIN, 'перерыв 1 ч'],
    [90 * MIN, 'перерыв 1 ч 30 мин'],
    [125 * MIN, 'перерыв 2 ч 5 мин'],
  ])('a gap of %i ms reads %s', (gap, text) => {
    expect(breakText(gap)).toBe(text);
  });
});

describe('day plan', () => {
  test('10:00–11:00 then 11:03 has no break; then 12:30 has one of 1 h 30 min', () => {
    expect(shape(dayPlan(day(['10:00', '11:00'], ['11:03', '11:25'])))).toEqual([
      'Встреча 0',
      'без перерыва',
      'Встреча 1',
    ]);
    expect(shape(dayPlan(day(['10:00', '11:00'], ['12:30', '13:00'])))).toEqual([
      'Встреча 0',
      'перерыв 1 ч 30 мин',
      'Встреча 1',
    ]);
  });

  test('the break runs from the latest end so far; a meeting without end lasts an hour', () => {
    // 09:00–12:00 covers 10:00–10:30, so the 12:20 meeting is 20 minutes after noon.
    expect(
      shape(dayPlan(day(['09:00', '12:00'], ['10:00', '10:30'], ['12:20', null], ['13:50', null]))),
    ).toEqual([
      'Встреча 0',
      'Встреча 1',
      'перерыв 20 мин',
      'Встреча 2',
      'перерыв 30 мин',
      'Встреча 3',
    ]);
  });

  test('a meeting joins the previous group only when it shares its overlap mark', () => {
    const events = day(
      ['09:00', '10:00', { overlap: 1 }],
      ['09:30', '10:30', { overlap: 1 }],
      ['11:00', '11:30', { overlap: 2 }],
      ['11:40', '12:00', { overlap: 1 }],
    );
    const plan = dayPlan(events);
    expect(shape(plan)).toEqual([
      'Встреча 0 + Встреча 1',
      'перерыв 30 мин',
      'Встреча 2',
      'перерыв 10 мин',
      'Встреча 3',
    ]);
    expect(
      plan.filter((i) => i.kind === 'group').map((g) => g.kind === 'group' && g.clash),
    ).toEqual([true, false, false]);
  });

  test('all-day meetings get no break line; secondary ones stay out of the plan', () => {
    const plan = dayPlan(
      day(
        ['all', null],
        ['10:00', '11:00'],
        ['11:30', '12:00', { optional: true }],
        ['12:00', '13:00'],
      ),
    );
    expect(shape(plan)).toEqual(['Встреча 0', 'Встреча 1', 'перерыв 1 ч', 'Встреча 3']);
  });

  test('the week column breaks meeting by meeting, clashes included', () => {
    const items = weekColumn(
      day(['09:00', '10:00', { overlap: 1 }], ['09:30', '10:30', { overlap: 1 }], ['11:00', null]),
    );
    expect(items.map((i) => (i.kind === 'break' ? i.text : i.event.summary))).toEqual([
      'Встреча 0',
      'Встреча 1',
      'перерыв 30 мин',
      'Встреча 2',
    ]);
  });
});

describe('calendar answer', () => {
  test('events whose start is no moment are counted and left out; one without uid stays', () => {
    const answer = plannedAnswer(
      parseCalendar({
        ok: true,
        events: [
          { uid: null, summary: 'Трансляция', start: '2026-03-10T10:00:00+03:00', end: null },
          { uid: 'x', summary: 'Без даты', start: 'завтра' },
          {
            uid: 'y',
            summary: 'Конец раньше начала',
            start: '2026-03-10T12:00:00+03:00',
            end: '2026-03-10T11:00:00+03:00',
          },
        ],
      }),
    );
    expect(answer.events.map((e) => [e.summary, e.uid, e.hasEnd, e.endMs - e.startMs])).toEqual([
      ['Трансляция', null, false, 3_600_000],
      ['Конец раньше начала', 'y', false, 3_600_000],
    ]);
    expect(answer.unreadable).toBe(1);
  });

  test('events belong to the local day of their start', () => {
    const events = day(['00:10', '01:00'], ['23:50', null]);
    expect(eventsOfDay(events, '2026-03-10')).toHaveLength(2);
    expect(eventsOfDay(events, '2026-03-11')).toHaveLength(0);
  });
});
