// Tasks that a write removes from the summary: deleted, or marked done.
import { bodyObject, isObject, sameId, type JsonObject } from './json';

const TASK = /^\/api\/tasks\/([0-9a-f-]+)$/i;
const TASK_STATUS = /^\/api\/tasks\/([0-9a-f-]+)\/status$/i;

export function taskLeavingSummary(
  method: string,
  path: string,
  body: string | null,
): string | null {
  const verb = method.toUpperCase();
  const deleted = TASK.exec(path);
  if (deleted && verb === 'DELETE') return deleted[1];
  const status = TASK_STATUS.exec(path);
  if (status && verb !== 'GET' && bodyObject(body).status === 'done') return status[1];
  return null;
}

/** The dashboard without the given tasks in its urgent list and its due reminders. */
export function withoutTasks(dashboard: unknown, ids: readonly string[]): unknown {
  if (ids.length === 0 || !isObject(dashboard)) return dashboard;
  const gone = (value: unknown) => ids.some((id) => sameId(value, id));
  const next: JsonObject = { ...dashboard };
  if (Array.isArray(next.urgent)) {
    next.urgent = next.urgent.filter((task) => !(isObject(task) && gone(task.id)));
  }
  if (Array.isArray(next.reminders_due)) {
    next.reminders_due = next.reminders_due.filter(
      (reminder) => !(isObject(reminder) && gone(reminder.task_id)),
    );
  }
  return next;
}
