// Shows queued writes in read answers, so that what the user did offline stays visible
// until the server has it. Works on a copy: the cached answer itself is left as the server sent it.
import type { Task } from '../resources/tasks';
import type { Mutation } from './db';
import { bodyObject, isObject, sameId, type JsonObject } from './json';
import { taskLeavingSummary, withoutTasks } from './summary';

const TASK_WRITE = /^\/api\/tasks\/([0-9a-f-]+)(?:\/(status|category|personal))?$/i;
const MAIL_WRITE = /^\/api\/emails\/([0-9a-f-]+)\/(seen|delete)$/i;

/** The task a queued creation stands for, with every field the task record has. */
function newTask(body: JsonObject, createdAt: number): JsonObject {
  const task = {
    id: body.client_id,
    title: body.title,
    details: body.details ?? null,
    due_at: body.due_at ?? null,
    due_text: body.due_text ?? null,
    status: body.status ?? 'inbox',
    category: body.category ?? 'medium',
    personal: body.personal ?? false,
    source_email_id: body.source_email_id ?? null,
    source_subject: null,
    created_at: new Date(createdAt).toISOString(),
    done_at: null,
    calendar_uid: null,
    remind_at: null,
    remind_id: null,
    offline_pending: true,
  } satisfies Record<keyof Task | 'created_at' | 'done_at', unknown>;
  return task;
}

function overlayTasks(list: unknown[], mutations: readonly Mutation[]): unknown[] {
  let tasks = list;
  for (const mutation of mutations) {
    const body = bodyObject(mutation.body);
    const method = mutation.method.toUpperCase();
    if (mutation.path === '/api/tasks' && method === 'POST') {
      if (!tasks.some((task) => isObject(task) && sameId(task.id, body.client_id))) {
        tasks = [newTask(body, mutation.createdAt), ...tasks];
      }
      continue;
    }
    const match = TASK_WRITE.exec(mutation.path);
    if (!match) continue;
    const [, id, field] = match;
    const isTarget = (task: unknown): task is JsonObject => isObject(task) && sameId(task.id, id);
    if (method === 'DELETE' && !field) {
      tasks = tasks.filter((task) => !isTarget(task));
    } else if (field) {
      if (field in body) {
        tasks = tasks.map((task) => (isTarget(task) ? { ...task, [field]: body[field] } : task));
      }
    } else {
      tasks = tasks.map((task) => (isTarget(task) ? { ...task, ...body } : task));
    }
  }
  return tasks;
}

function overlayDashboard(dashboard: unknown, mutations: readonly Mutation[]): unknown {
  const ids = mutations
    .map((m) => taskLeavingSummary(m.method, m.path, m.body))
    .filter((id): id is string => id !== null);
  return withoutTasks(dashboard, ids);
}

function overlayCalendar(answer: unknown, mutations: readonly Mutation[]): unknown {
  if (!isObject(answer) || !Array.isArray(answer.events)) return answer;
  let events: unknown[] = answer.events;
  for (const mutation of mutations) {
    const body = bodyObject(mutation.body);
    if (mutation.path === '/api/calendar/prefs') {
      events = events.map((event) =>
        isObject(event) && event.uid === body.uid && event.start === body.start
          ? { ...event, ...body }
          : event,
      );
    } else if (mutation.path === '/api/calendar/events/delete') {
      events = events.filter(
        (event) => !(isObject(event) && event.href === body.href && event.start === body.start),
      );
    }
  }
  return { ...answer, events };
}

function withReadState(letter: JsonObject, seen: boolean): JsonObject {
  const flags = Array.isArray(letter.flags) ? letter.flags.filter((flag) => flag !== '\\Seen') : [];
  const next: JsonObject = {
    ...letter,
    flags: seen ? [...flags, '\\Seen'] : flags,
    thread_unread: !seen,
  };
  if ('unread' in letter) next.unread = !seen;
  return next;
}

function overlayMail(answer: unknown, mutations: readonly Mutation[]): unknown {
  const single = isObject(answer) && 'id' in answer;
  if (!Array.isArray(answer) && !single) return answer;
  let letters: unknown[] = Array.isArray(answer) ? answer : [answer];
  for (const mutation of mutations) {
    const body = bodyObject(mutation.body);
    if (mutation.path === '/api/emails/seen-all') {
      letters = letters.map((letter) => (isObject(letter) ? withReadState(letter, true) : letter));
      continue;
    }
    const match = MAIL_WRITE.exec(mutation.path);
    if (!match) continue;
    const [, id, action] = match;
    const isTarget = (letter: unknown): letter is JsonObject =>
      isObject(letter) && sameId(letter.id, id);
    if (action.toLowerCase() === 'delete') {
      letters = single
        ? letters.map((letter) => (isTarget(letter) ? { ...letter, deleted: true } : letter))
        : letters.filter((letter) => !isTarget(letter));
    } else {
      const seen = body.seen === undefined ? true : Boolean(body.seen);
      letters = letters.map((letter) => (isTarget(letter) ? withReadState(letter, seen) : letter));
    }
  }
  return single ? letters[0] : letters;
}

/** The read answer for `path` as it will look once the queued writes reach the server. */
export function overlay(path: string, answer: unknown, mutations: readonly Mutation[]): unknown {
  if (mutations.length === 0) return answer;
  if (path === '/api/tasks')
    return Array.isArray(answer) ? overlayTasks(answer, mutations) : answer;
  if (path === '/api/dashboard') return overlayDashboard(answer, mutations);
  if (path.startsWith('/api/calendar/events')) return overlayCalendar(answer, mutations);
  if (path.startsWith('/api/emails')) return overlayMail(answer, mutations);
  return answer;
}
