// Tasks of the board. A task's reminder fields are read from the reminders
// store, so the two never disagree.
import { HttpError } from '../lib/http.mjs';
import { ID, newId } from '../lib/ids.mjs';
import { iso } from '../lib/time.mjs';
import { parseWhen } from '../lib/when.mjs';

export const CATEGORIES = ['urgent', 'medium', 'later', 'control'];
export const STATUSES = ['inbox', 'done'];

// Deadlines named without a time mean the end of the working day.
const DEADLINE_HOUR = 18;

export class Tasks {
  #items = new Map();

  constructor(clock, reminders) {
    this.clock = clock;
    this.reminders = reminders;
  }

  get(id) {
    const task = this.#items.get(String(id).toLowerCase());
    if (!task) throw new HttpError(404, 'Задача не найдена');
    return task;
  }

  find(id) {
    return this.#items.get(String(id).toLowerCase()) ?? null;
  }

  all() {
    return [...this.#items.values()];
  }

  // `id` is the client's id when it sent one, so a task created offline
  // keeps its id; creating it again answers the task already made.
  create(fields) {
    const id = fields.id && ID.test(fields.id) ? fields.id.toLowerCase() : newId();
    const existing = this.#items.get(id);
    if (existing) return { task: existing, created: false };
    const now = this.clock();
    const dueText = fields.due_text?.trim() || null;
    const task = {
      id,
      title: fields.title.trim(),
      details: fields.details?.trim() || null,
      due_at:
        fields.due_at ?? (dueText ? parseWhen(dueText, now, { defaultHour: DEADLINE_HOUR }) : null),
      due_text: dueText,
      status: fields.status ?? 'inbox',
      category: fields.category ?? 'medium',
      personal: fields.personal ?? false,
      source_email_id: fields.source_email_id ?? null,
      source_subject: fields.source_subject ?? null,
      calendar_uid: fields.calendar_uid ?? null,
      created_at: fields.created_at ?? now,
      done_at: fields.done_at ?? null,
    };
    this.#items.set(id, task);
    return { task, created: true };
  }

  setStatus(task, status) {
    task.status = status;
    task.done_at = status === 'done' ? this.clock() : null;
  }

  // Edits from the board: a date-time wins over words; `clear_due` drops both.
  edit(task, { title, details, due_at, due_text, clear_due }) {
    if (title !== null && title !== undefined) task.title = title.trim();
    if (details !== undefined) task.details = details?.trim() || null;
    if (clear_due) {
      task.due_at = null;
      task.due_text = null;
      return;
    }
    if (due_at !== null && due_at !== undefined) {
      task.due_at = due_at;
      task.due_text = null;
    } else if (due_text !== undefined && due_text !== null) {
      task.due_text = due_text.trim() || null;
      task.due_at = task.due_text
        ? parseWhen(task.due_text, this.clock(), { defaultHour: DEADLINE_HOUR })
        : null;
    }
  }

  remove(task) {
    this.#items.delete(task.id);
    this.reminders.removeForTask(task.id);
  }

  isOverdue(task) {
    return task.status !== 'done' && task.due_at !== null && task.due_at < this.clock();
  }

  view(task) {
    const reminder = this.reminders.latestFor(task.id);
    return {
      id: task.id,
      title: task.title,
      details: task.details,
      due_at: iso(task.due_at),
      due_text: task.due_text,
      status: task.status,
      category: task.category,
      personal: task.personal,
      overdue: this.isOverdue(task),
      source_email_id: task.source_email_id,
      source_subject: task.source_subject,
      calendar_uid: task.calendar_uid,
      remind_at: reminder ? iso(reminder.remind_at) : null,
      remind_id: reminder ? reminder.id : null,
      created_at: iso(task.created_at),
      done_at: iso(task.done_at),
    };
  }

  // Newest first, finished ones last, as the board lists them.
  list() {
    return this.all()
      .sort(
        (a, b) =>
          Number(a.status === 'done') - Number(b.status === 'done') || b.created_at - a.created_at,
      )
      .map((t) => this.view(t));
  }
}
