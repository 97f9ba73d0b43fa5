import { useState, type FormEvent } from 'react';
import { useI18n } from '@/i18n/useI18n';
import type { Task, TaskEdit } from '@/api/resources/tasks';

/** The date-time field's value for a server time, in local time ("YYYY-MM-DDTHH:MM"). */
export function localDateTime(iso: string | null): string {
  if (iso === null) return '';
  const date = new Date(iso);
  if (Number.isNaN(date.getTime())) return '';
  const pad = (n: number) => String(n).padStart(2, '0');
  return `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}T${pad(date.getHours())}:${pad(date.getMinutes())}`;
}

/** The edit as the server takes it: a date-time wins over words; neither clears the deadline. */
export function taskEdit(
  title: string,
  details: string,
  dateTime: string,
  words: string,
): TaskEdit {
  const moment = dateTime ? new Date(dateTime) : null;
  const dueAt = moment && !Number.isNaN(moment.getTime()) ? moment.toISOString() : null;
  return {
    title: title.trim(),
    details,
    due_at: dueAt,
    due_text: dueAt ? null : words,
    clear_due: dueAt === null && words.trim() === '',
  };
}

interface Props {
  task: Task;
  onSave: (edit: TaskEdit) => Promise<boolean>;
  onCancel: () => void;
}

export function TaskEditor({ task, onSave, onCancel }: Props) {
  const { t } = useI18n();
  const [title, setTitle] = useState(task.title);
  const [details, setDetails] = useState(task.details ?? '');
  const [dateTime, setDateTime] = useState(localDateTime(task.due_at));
  const [words, setWords] = useState(task.due_at ? '' : (task.due_text ?? ''));
  const [saving, setSaving] = useState(false);

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (!title.trim() || saving) return;
    setSaving(true);
    // On failure the editor stays open with what was typed.
    const saved = await onSave(taskEdit(title, details, dateTime, words));
    setSaving(false);
    if (saved) onCancel();
  };

  return (
    <form
      className="task-editor"
      onSubmit={submit}
      onKeyDown={(event) => {
        if (event.key === 'Escape') onCancel();
      }}
    >
      <input
        className="input"
        value={title}
        onChange={(e) => setTitle(e.target.value)}
        placeholder={t('Что сделать')}
        aria-label={t('Что сделать')}
        autoFocus
      />
      <textarea
        className="input"
        value={details}
        rows={2}
        onChange={(e) => setDetails(e.target.value)}
        placeholder={t('Пояснение, если нужно')}
        aria-label={t('Пояснение, если нужно')}
      />
      <label className="task-editor-due">
        <span>{t('Срок')}</span>
        <input
          className="input"
          type="datetime-local"
          value={dateTime}
          onChange={(e) => {
            setDateTime(e.target.value);
            if (e.target.value) setWords('');
          }}
        />
      </label>
      {dateTime ? null : (
        <input
          className="input"
          value={words}
          onChange={(e) => setWords(e.target.value)}
          placeholder={t('или словами: «к педсовету»')}
          aria-label={t('или словами: «к педсовету»')}
        />
      )}
      <div className="task-editor-actions">
        <button
          type="button"
          className="btn btn-ghost"
          onClick={() => {
            setDateTime('');
            setWords('');
          }}
        >
          {t('Убрать срок')}
        </button>
        <span className="task-editor-spacer" />
        <button type="button" className="btn btn-ghost" onClick={onCancel}>
          {t('Отмена')}
        </button>
        <button type="submit" className="btn btn-primary" disabled={!title.trim() || saving}>
          {t('Сохранить')}
        </button>
      </div>
    </form>
  );
}
