import { describe, expect, test } from 'vitest';
import { parseTaskList, type Task } from './boardApi';
import { arrangeBoard, isNear, isOverdue, neighbour } from './columns';

const NOW = Date.parse('2026-03-10T12:00:00Z');
const HOUR = 3_600_000;
const at = (hours: number) => new Date(NOW + hours * HOUR).toISOString();

const task = (fields: Record<string, unknown>): Task =>
  parseTaskList([{ id: 'a1', title: 'Задача', ...fields }]).tasks[0];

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
    const { tasks } = parseTaskList([
      { id: '1', title: 'Срочная', category: 'urgent', due_at: at(-2) },
      { id: '2', title: 'Средняя', category: 'medium' },
      { id: '3', title: 'Неизвестная колонка', category: 'someday' },
      { id: '4', title: 'Контроль', category: 'control' },
      { id: '5', title: 'Личная', category: 'later', personal: true, due_at: at(-1) },
      { id: '6', title: 'Сделанная', category: 'urgent', status: 'done', due_at: at(-5) },
    ]);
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

describe('task list answer', () => {
  test('rows without an id are counted; a task without a title still shows', () => {
    const list = parseTaskList([{ id: 'b2', title: null }, { title: 'Без id' }, 7, null]);
    expect(list.tasks.map((t) => [t.id, t.title, t.category, t.status])).toEqual([
      ['b2', '', 'medium', 'inbox'],
    ]);
    expect(list.unreadable).toBe(3);
  });

  test.each([[null], [{ tasks: [] }], ['[]']])('%j is refused as a whole', (value) => {
    expect(() => parseTaskList(value)).toThrow('Сервер прислал список задач в неожиданном виде');
  });
});
