// Tasks and their reminders: the record every page reads, and the calls that change them.
import { callJson } from '../client';
import { enc, sendJson } from './send';
import {
  identifier,
  records,
  requiredId,
  requiredText,
  row,
  ShapeError,
  text,
  type Row,
} from './shape';

export const TASK_CATEGORIES = ['urgent', 'medium', 'later', 'control'] as const;
export type TaskCategory = (typeof TASK_CATEGORIES)[number];

export type TaskId = string | number;

export interface Task {
  id: TaskId;
  title: string;
  details: string | null;
  /** ISO date-time, or null when the deadline is only in words or absent. */
  due_at: string | null;
  due_text: string | null;
  /** "inbox", "done", or another state of the server's. */
  status: string;
  category: TaskCategory;
  personal: boolean;
  source_email_id: string | null;
  source_subject: string | null;
  calendar_uid: string | null;
  remind_at: string | null;
  remind_id: TaskId | null;
  /** Set on a task created offline until the server has it. */
  offline_pending: boolean;
}

export interface Reminder {
  id: TaskId;
  title: string;
  remind_at: string;
  said: string | null;
  task_id: TaskId | null;
  task_done: boolean;
}

function category(value: unknown): TaskCategory {
  return TASK_CATEGORIES.find((known) => known === value) ?? 'medium';
}

/** One task; a row without id or title is refused, other fields fall back to empty. */
export function parseTask(value: unknown): Task {
  const item: Row = row(value);
  const source = identifier(item.source_email_id);
  return {
    id: requiredId(item.id),
    title: requiredText(item.title),
    details: text(item.details),
    due_at: text(item.due_at),
    due_text: text(item.due_text),
    status: text(item.status) ?? 'inbox',
    category: category(item.category),
    personal: item.personal === true,
    source_email_id: source === null ? null : String(source),
    source_subject: text(item.source_subject),
    calendar_uid: text(item.calendar_uid),
    remind_at: text(item.remind_at),
    remind_id: identifier(item.remind_id),
    offline_pending: item.offline_pending === true,
  };
}

/** One reminder; without a readable time it cannot be shown or announced and is refused. */
export function parseReminder(value: unknown): Reminder {
  const item = row(value);
  const at = requiredText(item.remind_at);
  if (Number.isNaN(Date.parse(at))) throw new ShapeError();
  return {
    id: requiredId(item.id),
    title: requiredText(item.title),
    remind_at: at,
    said: text(item.said),
    task_id: identifier(item.task_id),
    task_done: item.task_done === true,
  };
}

export const isDone = (task: Pick<Task, 'status'>): boolean => task.status === 'done';

export async function fetchTasks(signal?: AbortSignal): Promise<Task[]> {
  return records(await callJson<unknown>('/api/tasks', { signal }), parseTask);
}

export async function fetchReminders(signal?: AbortSignal): Promise<Reminder[]> {
  return records(await callJson<unknown>('/api/reminders', { signal }), parseReminder);
}

export interface NewTask {
  /** A new random UUID: a write replayed from the offline queue creates the task only once. */
  client_id: string;
  title: string;
  due_text: string | null;
  category: TaskCategory;
  personal?: boolean;
  details?: string | null;
  source_email_id?: string;
}

export const createTask = (task: NewTask) => sendJson('POST', '/api/tasks', task);

export const setTaskCategory = (id: TaskId, value: TaskCategory) =>
  sendJson('POST', `/api/tasks/${enc(String(id))}/category`, { category: value });

export const setTaskPersonal = (id: TaskId, personal: boolean) =>
  sendJson('POST', `/api/tasks/${enc(String(id))}/personal`, { personal });

export const setTaskStatus = (id: TaskId, status: 'done' | 'inbox') =>
  sendJson('POST', `/api/tasks/${enc(String(id))}/status`, { status });

export interface TaskEdit {
  title: string;
  details: string | null;
  due_at: string | null;
  due_text: string | null;
  /** True when neither a date-time nor words are given: the deadline is removed. */
  clear_due: boolean;
}

export const updateTask = (id: TaskId, edit: TaskEdit) =>
  sendJson('PATCH', `/api/tasks/${enc(String(id))}`, edit);

export const deleteTask = (id: TaskId) => sendJson('DELETE', `/api/tasks/${enc(String(id))}`);

/** The server reads the words ("завтра утром") and sets the reminder's time. */
export const remindAbout = (id: TaskId, when: string) =>
  sendJson('POST', `/api/tasks/${enc(String(id))}/reminder`, { when });

export const snoozeReminder = (id: TaskId, minutes: number) =>
  sendJson('POST', `/api/reminders/${enc(String(id))}/snooze`, { minutes });

export const dismissReminder = (id: TaskId) =>
  sendJson('POST', `/api/reminders/${enc(String(id))}/dismiss`);

export const deleteReminder = (id: TaskId) =>
  sendJson('DELETE', `/api/reminders/${enc(String(id))}`);

/** Creates a calendar event for the task's deadline. */
export const putTaskInCalendar = (id: TaskId) =>
  sendJson('POST', `/api/calendar/tasks/${enc(String(id))}`);
