import { describe, expect, test } from 'vitest';
import { parseTask, type Task } from '@/api/resources/tasks';
import { arrangeBoard, isNear, isOverdue, neighbour } from './columns';

const NOW = Date.parse('2026-03-10T12:00:00Z');
const HOUR = 3_600_000;
const at = (hours: number) => new Date(NOW + hours * HOUR).toISOString();

const task = (fields: Record<string, unknown>): Task =>
  parseTask({ id: 'a1', title: 'Задача', ...fields });

describe('deadline marks', () => {
  test.each([
    ['past deadline', { due_at: at(-1) }, true, false],
    ['past deadline of a finished task', { due_at: at(-1), status: 'done' }, false, false],
    ['in two hours', { due_at: at(2) }, false, true],
    ['in two hours, already urgent', { due_at: at(2), category: 'urgent' }, false, false],
    ['just under three days', { due_at: at(71.9) }, false, true],
    ['three days away', { due_at: at(72) }, false, false],
    ['words only', { due_text: 'до пятницы' }, false, false],
    ['a date that cannot be read', { due_at: 'в пятницу' }, false, false],
  ])('%s', (_, fields, overdue, near) => {
    const item = task(fields);
    expect([isOverdue(item, NOW), isNear(item, NOW)]).toEqual([overdue, near]);
  });
});

describe('board layout', () => {
  test('open work tasks fill their columns; personal and finished ones leave them', () => {
    const tasks = [
      { id: '1', title: 'Срочная', category: 'urgent', due_at: at(-2) },
      { id: '2', title: 'Средняя', category: 'medium' },
      { id: '3', title: 'Неизвестная колонка', category: 'someday' },
      { id: '4', title: 'Контроль', category: 'control' },
      { id: '5', title: 'Личная', category: 'later', personal: true, due_at: at(-1) },
      { id: '6', title: 'Сделанная', category: 'urgent', status: 'done', due_at: at(-5) },
    ].map(parseTask);
    const board = arrangeBoard(tasks, NOW);
    const ids = (list: Task[]) => list.map((t) => t.id);
    expect({
      urgent: ids(board.columns.urgent),
      medium: ids(board.columns.medium),
      later: ids(board.columns.later),
      control: ids(board.columns.control),
      personal: ids(board.personal),
      done: ids(board.done),
      overdue: board.overdue,
    }).toEqual({
      urgent: ['1'],
      medium: ['2', '3'],
      later: [],
      control: ['4'],
      personal: ['5'],
      done: ['6'],
      overdue: 2,
    });
  });

  test('neighbouring columns stop at the ends', () => {
    expect([
      neighbour('urgent', -1),
      neighbour('urgent', 1),
      neighbour('later', 1),
      neighbour('control', 1),
    ]).toEqual([null, 'medium', 'control', null]);
  });
});
