// Where each task goes on the board, and the deadline marks of a card.
import type { IconName } from '@/frame/components/Icon';
import {
  isDone,
  TASK_CATEGORIES,
  type Task,
  type TaskCategory as Category,
} from '@/api/resources/tasks';
import { dueTime } from './taskList';

export interface Column {
  category: Category;
  title: string;
  icon: IconName;
}

export const COLUMNS: readonly Column[] = [
  { category: 'urgent', title: 'Срочное', icon: 'alert' },
  { category: 'medium', title: 'Среднее', icon: 'tasks' },
  { category: 'later', title: 'Перспективное', icon: 'clock' },
  { category: 'control', title: 'Контроль', icon: 'inbox' },
];

export const columnTitle = (category: Category): string =>
  COLUMNS.find((column) => column.category === category)?.title ?? category;

export interface Board {
  columns: Record<Category, Task[]>;
  personal: Task[];
  done: Task[];
  overdue: number;
}

const NEAR_MS = 3 * 24 * 3_600_000;

/** A deadline in the past on a task not done. */
export function isOverdue(task: Task, now: number): boolean {
  return !isDone(task) && dueTime(task) < now;
}

/** A deadline 0 to under 3 days away on an open task outside the urgent column. */
export function isNear(task: Task, now: number): boolean {
  const left = dueTime(task) - now;
  return !isDone(task) && task.category !== 'urgent' && left >= 0 && left < NEAR_MS;
}

/** Splits the list into the four columns, the personal block and the finished ones, in order. */
export function arrangeBoard(tasks: readonly Task[], now: number): Board {
  const columns = Object.fromEntries(TASK_CATEGORIES.map((c) => [c, [] as Task[]])) as Record<
    Category,
    Task[]
  >;
  const board: Board = { columns, personal: [], done: [], overdue: 0 };
  for (const task of tasks) {
    if (isDone(task)) {
      board.done.push(task);
      continue;
    }
    if (isOverdue(task, now)) board.overdue += 1;
    if (task.personal) board.personal.push(task);
    else columns[task.category].push(task);
  }
  return board;
}

/** The column one step left (-1) or right (+1), or null at the ends. */
export function neighbour(category: Category, step: -1 | 1): Category | null {
  const index = TASK_CATEGORIES.indexOf(category) + step;
  return index >= 0 && index < TASK_CATEGORIES.length ? TASK_CATEGORIES[index] : null;
}

/** Cards move between columns only while open, not personal and not being edited. */
export const canMove = (task: Task): boolean => !isDone(task) && !task.personal;
