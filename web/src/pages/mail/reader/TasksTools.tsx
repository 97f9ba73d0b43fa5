import { useEffect, useRef, useState, type FormEvent } from 'react';
import { Link } from 'react-router-dom';
import { Icon } from '@/frame/components/Icon';
import { BusyIcon } from '@/frame/components/Spinner';
import { russianForm } from '@/frame/format/plural';
import { useI18n } from '@/i18n/useI18n';
import { newUuid } from '@/lib/ids';
import { extractTasks } from '../mailApi';
import { createTask, type TaskCategory } from '@/api/resources/tasks';
import './TasksTools.css';
import { errorMessage } from '@/lib/errorMessage';
import { Alert } from '@/frame/components/Alert';

const COLUMNS: [TaskCategory, string][] = [
  ['urgent', 'Срочное'],
  ['medium', 'Среднее'],
  ['later', 'Перспективное'],
  ['control', 'Контроль'],
];

type Result = { kind: 'none' } | { kind: 'added'; count: number } | { kind: 'error'; text: string };

export function TasksTools({ emailId, subject }: { emailId: string; subject: string | null }) {
  const { t, lang } = useI18n();
  const [form, setForm] = useState(false);
  const [title, setTitle] = useState('');
  const [due, setDue] = useState('');
  const [column, setColumn] = useState<TaskCategory>('medium');
  const [working, setWorking] = useState<'create' | 'extract' | null>(null);
  const [result, setResult] = useState<Result | null>(null);
  const titleField = useRef<HTMLInputElement>(null);

  useEffect(() => {
    if (form) titleField.current?.select();
  }, [form]);

  const fail = (failure: unknown) =>
    setResult({
      kind: 'error',
      text: errorMessage(failure),
    });

  const openForm = () => {
    setTitle(subject?.trim() ?? '');
    setDue('');
    setColumn('medium');
    setResult(null);
    setForm(true);
  };

  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (!title.trim()) return;
    setWorking('create');
    createTask({
      client_id: newUuid(),
      title: title.trim(),
      due_text: due.trim() || null,
      category: column,
      source_email_id: emailId,
    })
      .then(() => {
        setForm(false);
        setResult({ kind: 'added', count: 1 });
      })
      .catch(fail)
      .finally(() => setWorking(null));
  };

  const extract = () => {
    setWorking('extract');
    setResult(null);
    extractTasks(emailId)
      .then((tasks) => {
        const count = Array.isArray(tasks) ? tasks.length : 0;
        setResult(count === 0 ? { kind: 'none' } : { kind: 'added', count });
      })
      .catch(fail)
      .finally(() => setWorking(null));
  };

  const added = (count: number) => {
    const noun =
      lang === 'en'
        ? t(count === 1 ? 'задача' : 'задач')
        : russianForm(count, 'задача', 'задачи', 'задач');
    return `${t('Добавлено')} ${count} ${noun} · `;
  };

  return (
    <div className="tasks-tools">
      <div className="tasks-tools-row">
        <button type="button" className="btn btn-secondary" onClick={openForm} disabled={form}>
          <Icon name="plus" size={14} />
          {t('Создать задачу')}
        </button>
        <button
          type="button"
          className="btn btn-secondary"
          onClick={extract}
          disabled={working !== null}
        >
          <BusyIcon busy={working === 'extract'} name={'tasks'} size={14} />
          {working === 'extract' ? t('Читаю письмо…') : t('Выписать задачи')}
        </button>
        {result?.kind === 'none' ? (
          <span className="tasks-result">{t('Дел в письме не нашлось.')}</span>
        ) : null}
        {result?.kind === 'added' ? (
          <span className="tasks-result is-added">
            {added(result.count)}
            <Link to="/board">{t('открыть доску')}</Link>
          </span>
        ) : null}
        {result?.kind === 'error' ? <Alert className="tasks-error">{result.text}</Alert> : null}
      </div>
      {form ? (
        <form className="task-form" onSubmit={submit}>
          <input
            ref={titleField}
            className="input"
            value={title}
            placeholder={t('Что нужно сделать')}
            aria-label={t('Что нужно сделать')}
            onChange={(event) => setTitle(event.target.value)}
          />
          <div className="task-form-row">
            <input
              className="input"
              value={due}
              placeholder={t('срок, если есть')}
              aria-label={t('срок, если есть')}
              title={t(
                'Необязательно. Словами: «до пятницы», «24 сентября» — разберётся так же, как срок из письма',
              )}
              onChange={(event) => setDue(event.target.value)}
            />
            <select
              className="input task-column"
              value={column}
              title={t('В какую колонку доски')}
              aria-label={t('В какую колонку доски')}
              onChange={(event) => setColumn(event.target.value as TaskCategory)}
            >
              {COLUMNS.map(([value, label]) => (
                <option key={value} value={value}>
                  {t(label)}
                </option>
              ))}
            </select>
          </div>
          <div className="task-form-row">
            <button
              type="submit"
              className="btn btn-primary"
              disabled={!title.trim() || working !== null}
            >
              {t('Создать')}
            </button>
            <button type="button" className="btn btn-ghost" onClick={() => setForm(false)}>
              {t('Отмена')}
            </button>
          </div>
        </form>
      ) : null}
    </div>
  );
}
