import { useState, type FormEvent } from 'react';
import { useI18n } from '@/i18n/useI18n';
import { Icon } from '@/frame/components/Icon';
import type { NewTask, TaskCategory as Category } from '@/api/resources/tasks';
import { COLUMNS } from './columns';

interface Props {
  onAdd: (task: Omit<NewTask, 'client_id'>) => Promise<boolean>;
}

/** Adding a task by hand; the fields keep what was typed until the task is accepted. */
export function AddTaskForm({ onAdd }: Props) {
  const { t } = useI18n();
  const [title, setTitle] = useState('');
  const [due, setDue] = useState('');
  const [category, setCategory] = useState<Category>('medium');
  const [personal, setPersonal] = useState(false);
  const [sending, setSending] = useState(false);

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (!title.trim() || sending) return;
    setSending(true);
    const added = await onAdd({
      title: title.trim(),
      due_text: due.trim() || null,
      category,
      personal,
    });
    setSending(false);
    if (!added) return;
    setTitle('');
    setDue('');
    setPersonal(false);
  };

  return (
    <form className="add-task" onSubmit={submit}>
      <input
        className="input add-task-title"
        value={title}
        onChange={(e) => setTitle(e.target.value)}
        placeholder={t('Добавить задачу вручную')}
        aria-label={t('Добавить задачу вручную')}
        maxLength={300}
      />
      <input
        className="input add-task-due"
        value={due}
        onChange={(e) => setDue(e.target.value)}
        placeholder={t('срок, если есть')}
        aria-label={t('срок, если есть')}
        title={t('Необязательно. Словами: «до пятницы», «24 сентября»')}
      />
      <select
        className="input add-task-column"
        value={category}
        aria-label={t('Колонка')}
        onChange={(e) => setCategory(e.target.value as Category)}
      >
        {COLUMNS.map((column) => (
          <option key={column.category} value={column.category}>
            {t(column.title)}
          </option>
        ))}
      </select>
      <button
        type="button"
        className={personal ? 'btn btn-secondary is-on' : 'btn btn-ghost'}
        aria-pressed={personal}
        title={t('Личное дело — уйдёт в блок «Личное» под доской')}
        onClick={() => setPersonal((on) => !on)}
      >
        <Icon name="user" /> {t('Личное')}
      </button>
      <button type="submit" className="btn btn-primary" disabled={!title.trim() || sending}>
        <Icon name="plus" /> {t('Добавить')}
      </button>
    </form>
  );
}
