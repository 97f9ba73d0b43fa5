// The task list as the board reads it, and what a write came to. The records and calls are the
// shared task resource's; the board also counts the rows it had to leave out, to say so.
import { callJson, isQueued } from '@/api/client';
import { parseTask, type Task } from '@/api/resources/tasks';
import { records, ShapeError } from '@/api/resources/shape';

export interface TaskList {
  tasks: Task[];
  /** Rows of the answer that could not be read as tasks (no id or no title). */
  unreadable: number;
}

// A server that takes longer has hung; the cached list is shown instead (offline).
export const READ_TIMEOUT_MS = 20_000;

export async function fetchTaskList(signal?: AbortSignal): Promise<TaskList> {
  const answer = await callJson<unknown>('/api/tasks', { signal, timeoutMs: READ_TIMEOUT_MS });
  if (!Array.isArray(answer))
    throw new ShapeError('Сервер прислал список задач в неожиданном виде');
  const tasks = records(answer, parseTask);
  return { tasks, unreadable: answer.length - tasks.length };
}

/** What a write came to: done by the server, or waiting in the offline queue. */
export type WriteResult = 'done' | 'queued';

export const written = (answer: unknown): WriteResult => (isQueued(answer) ? 'queued' : 'done');

/** The board's handle on a task: ids may come as numbers, the page keys them as text. */
export const taskKey = (task: Pick<Task, 'id'>): string => String(task.id);

/** The deadline as a moment, or NaN when there is none or it cannot be read. */
export const dueTime = (task: Pick<Task, 'due_at'>): number =>
  task.due_at === null ? Number.NaN : Date.parse(task.due_at);
