// Reminders: a moment and a title, usually tied to a task.
import { HttpError } from '../lib/http.mjs';
import { newId } from '../lib/ids.mjs';
import { MINUTE, iso } from '../lib/time.mjs';

export class Reminders {
  #items = new Map();

  constructor(clock) {
    this.clock = clock;
    this.tasks = null;
  }

  get(id) {
    const reminder = this.#items.get(String(id).toLowerCase());
    if (!reminder) throw new HttpError(404, 'Напоминание не найдено');
    return reminder;
  }

  add({ id = newId(), task_id = null, title, remind_at, said = null }) {
    const reminder = { id, task_id, title, remind_at, said, created_at: this.clock() };
    this.#items.set(id, reminder);
    return reminder;
  }

  snooze(reminder, minutes) {
    reminder.remind_at = this.clock() + minutes * MINUTE;
    reminder.said = null;
  }

  remove(reminder) {
    this.#items.delete(reminder.id);
  }

  removeForTask(taskId) {
    for (const r of this.#items.values()) if (r.task_id === taskId) this.#items.delete(r.id);
  }

  latestFor(taskId) {
    let latest = null;
    for (const r of this.#items.values()) {
      if (r.task_id === taskId && (!latest || r.created_at >= latest.created_at)) latest = r;
    }
    return latest;
  }

  taskDone(reminder) {
    const task = reminder.task_id ? this.tasks.find(reminder.task_id) : null;
    return task ? task.status === 'done' : false;
  }

  view(r) {
    return {
      id: r.id,
      task_id: r.task_id,
      title: r.title,
      remind_at: iso(r.remind_at),
      said: r.said,
      task_done: this.taskDone(r),
      due: r.remind_at <= this.clock(),
    };
  }

  list() {
    return [...this.#items.values()]
      .sort((a, b) => a.remind_at - b.remind_at)
      .map((r) => this.view(r));
  }

  // Reminders whose moment has come, for tasks still open.
  due() {
    const now = this.clock();
    return [...this.#items.values()]
      .filter((r) => r.remind_at <= now && !this.taskDone(r))
      .sort((a, b) => a.remind_at - b.remind_at);
  }
}
