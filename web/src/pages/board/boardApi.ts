// The task endpoints as the board uses them. Answers are checked at the boundary: rows that
// cannot be read are counted and left out instead of breaking the whole board.
import { callJson, isQueued } from '../../api/client';

export const CATEGORIES = ['urgent', 'medium', 'later', 'control'] as const;
export type Category = (typeof CATEGORIES)[number];

export interface Task {
  id: string;
  title: string;
  details: string | null;
  due_at: string | null;
  due_text: string | null;
  status: string;
  category: Category;
  personal: boolean;
  source_email_id: string | null;
  source_subject: string | null;
  calendar_uid: string | null;
  remind_at: string | null;
  remind_id: string | null;
  offline_pending: boolean;
}

export interface TaskList {
  tasks: Task[];
  /** Rows of the answer that were not tasks at all (no id). */
  unreadable: number;
}

export class TaskListShapeError extends Error {
  constructor() {
    super('Сервер прислал список задач в неожиданном виде');
    this.name = 'TaskListShapeError';
  }
}

type Row = Record<string, unknown>;
const isRow = (value: unknown): value is Row =>
  typeof value === 'object' && value !== null && !Array.isArray(value);
const text = (value: unknown): string | null =>
  typeof value === 'string' && value.trim() !== '' ? value : null;
const moment = (value: unknown): string | null => {
  const given = text(value);
  return given !== null && !Number.isNaN(Date.parse(given)) ? given : null;
};
const identifier = (value: unknown): string | null =>
  typeof value === 'string' && value !== ''
    ? value
    : typeof value === 'number' && Number.isFinite(value)
      ? String(value)
      : null;

/** A task the board can show, or null for a row without an id. */
export function parseTask(row: unknown): Task | null {
  if (!isRow(row)) return null;
  const id = identifier(row.id);
  if (id === null) return null;
  const category = CATEGORIES.find((c) => c === row.category) ?? 'medium';
  return {
    id,
    // A task without a title still shows, so it can be renamed or deleted.
    title: text(row.title) ?? '',
    details: text(row.details),
    due_at: moment(row.due_at),
    due_text: text(row.due_text),
    status: text(row.status) ?? 'inbox',
    category,
    personal: row.personal === true,
    source_email_id: identifier(row.source_email_id),
    source_subject: text(row.source_subject),
    calendar_uid: text(row.calendar_uid),
    remind_at: moment(row.remind_at),
    remind_id: identifier(row.remind_id),
    offline_pending: row.offline_pending === true,
  };
}

export function parseTaskList(answer: unknown): TaskList {
  if (!Array.isArray(answer)) throw new TaskListShapeError();
  const tasks: Task[] = [];
  for (const row of answer) {
    const task = parseTask(row);
    if (task) tasks.push(task);
  }
  return { tasks, unreadable: answer.length - tasks.length };
}

/** What a write came to: done by the server, or waiting in the offline queue. */
export type WriteResult = 'done' | 'queued';

const enc = encodeURIComponent;

async function write(path: string, method: string, body?: unknown): Promise<WriteResult> {
  const answer = await callJson<unknown>(path, {
    method,
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  return isQueued(answer) ? 'queued' : 'done';
}

export const fetchTasks = async (signal?: AbortSignal): Promise<TaskList> =>
  parseTaskList(await callJson<unknown>('/api/tasks', { signal }));

export interface NewTask {
  client_id: string;
  title: string;
  due_text: string | null;
  category: Category;
  personal: boolean;
}

export const createTask = (task: NewTask) => write('/api/tasks', 'POST', task);

export const setCategory = (id: string, category: Category) =>
  write(`/api/tasks/${enc(id)}/category`, 'POST', { category });

export const setPersonal = (id: string, personal: boolean) =>
  write(`/api/tasks/${enc(id)}/personal`, 'POST', { personal });

export const setStatus = (id: string, status: 'done' | 'inbox') =>
  write(`/api/tasks/${enc(id)}/status`, 'POST', { status });

export interface TaskEdit {
  title: string;
  details: string;
  due_at: string | null;
  due_text: string | null;
  clear_due: boolean;
}

export const editTask = (id: string, edit: TaskEdit) =>
  write(`/api/tasks/${enc(id)}`, 'PATCH', edit);

export const deleteTask = (id: string) => write(`/api/tasks/${enc(id)}`, 'DELETE');

/** The moment the server read from the words, or null when the write was queued. */
export async function addReminder(id: string, when: string): Promise<string | null> {
  const answer = await callJson<unknown>(`/api/tasks/${enc(id)}/reminder`, {
    method: 'POST',
    body: JSON.stringify({ when }),
  });
  return isRow(answer) ? moment(answer.remind_at) : null;
}

export const deleteReminder = (remindId: string) =>
  write(`/api/reminders/${enc(remindId)}`, 'DELETE');

export const putIntoCalendar = (id: string) => write(`/api/calendar/tasks/${enc(id)}`, 'POST');
