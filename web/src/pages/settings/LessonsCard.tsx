import { useCallback, useEffect, useRef, useState, type FormEvent } from 'react';
import { Alert } from '@/frame/components/Alert';
import { Icon } from '@/frame/components/Icon';
import { Skeleton } from '@/frame/components/Skeleton';
import { useConfirm } from '@/frame/components/useConfirm';
import { formatShortDate } from '@/frame/format/dates';
import { useI18n } from '../../i18n/useI18n';
import { errorMessage } from '@/lib/errorMessage';
import {
  addLesson,
  deleteLesson,
  fetchLessons,
  setLessonActive,
  type Lesson,
} from '@/api/resources/settings';
import { BusyLabel, SettingsCard } from './SettingsCard';

export function LessonsCard() {
  const { t } = useI18n();
  const confirm = useConfirm();
  const [lessons, setLessons] = useState<Lesson[] | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [rule, setRule] = useState('');
  const [adding, setAdding] = useState(false);
  const latest = useRef(0);

  const reload = useCallback(async () => {
    const request = ++latest.current;
    try {
      const list = await fetchLessons();
      if (request === latest.current) setLessons(list);
    } catch (failure) {
      if (request !== latest.current) return;
      setError(errorMessage(failure));
      setLessons([]);
    }
  }, []);

  useEffect(() => {
    // The first load starts here; its state changes come after the answer.
    const first = setTimeout(() => void reload(), 0);
    return () => clearTimeout(first);
  }, [reload]);

  const toggle = async (lesson: Lesson) => {
    const active = !lesson.active;
    setError(null);
    setLessons((list) => list?.map((l) => (l.id === lesson.id ? { ...l, active } : l)) ?? list);
    try {
      await setLessonActive(lesson.id, active);
    } catch (failure) {
      setError(errorMessage(failure));
      await reload();
    }
  };

  const remove = async (lesson: Lesson) => {
    const answer = await confirm({
      title: 'Удалить правило?',
      text: 'Оно перестанет влиять на черновики.',
      confirmLabel: 'Удалить',
      danger: true,
    });
    if (answer !== 'yes') return;
    setError(null);
    try {
      await deleteLesson(lesson.id);
    } catch (failure) {
      setError(errorMessage(failure));
    }
    await reload();
  };

  const add = async (event: FormEvent) => {
    event.preventDefault();
    const text = rule.trim();
    if (!text || adding) return;
    setAdding(true);
    setError(null);
    try {
      await addLesson(text);
      setRule('');
    } catch (failure) {
      setError(errorMessage(failure));
    }
    await reload();
    setAdding(false);
  };

  const active = lessons?.filter((lesson) => lesson.active).length ?? 0;

  return (
    <SettingsCard
      title="Выводы из правок"
      subtitle="Правила, выведенные из правок черновиков. Дополняют методичку, но не отменяют её"
    >
      {error ? <Alert kind="error">{t(error)}</Alert> : null}
      {lessons === null ? (
        <div className="settings-lessons" aria-busy="true">
          <Skeleton height={44} />
          <Skeleton height={44} />
        </div>
      ) : lessons.length === 0 ? (
        <p className="muted">{t('Правил пока нет.')}</p>
      ) : (
        <ul className="settings-lessons">
          {lessons.map((lesson) => (
            <li key={lesson.id} className={`settings-lesson${lesson.active ? '' : ' is-off'}`}>
              <input
                type="checkbox"
                checked={lesson.active}
                aria-label={t(lesson.active ? 'Выключить правило' : 'Включить правило')}
                title={t(lesson.active ? 'Выключить правило' : 'Включить правило')}
                onChange={() => void toggle(lesson)}
              />
              <div className="settings-lesson-body">
                <div className="settings-lesson-rule">{lesson.rule}</div>
                <div className="settings-hint">
                  {lesson.context ? `${lesson.context} · ` : ''}
                  {lesson.created_at ? formatShortDate(lesson.created_at) : ''}
                </div>
              </div>
              <button
                type="button"
                className="btn btn-ghost btn-icon"
                aria-label={t('Удалить')}
                title={t('Удалить')}
                onClick={() => void remove(lesson)}
              >
                <Icon name="trash" size={16} />
              </button>
            </li>
          ))}
        </ul>
      )}
      <form className="settings-inline-form" onSubmit={(event) => void add(event)}>
        <input
          className="input"
          aria-label={t(
            'Добавить правило вручную: например, «не предлагать встречу, пока не названы сроки»',
          )}
          placeholder={t(
            'Добавить правило вручную: например, «не предлагать встречу, пока не названы сроки»',
          )}
          value={rule}
          onChange={(event) => setRule(event.target.value)}
        />
        <button type="submit" className="btn btn-secondary" disabled={!rule.trim() || adding}>
          <BusyLabel running={adding} idle="Добавить" />
        </button>
      </form>
      {lessons && lessons.length > 0 ? (
        <p className="settings-note">
          {t('Действует правил:')} {active} {t('из')} {lessons.length}
        </p>
      ) : null}
    </SettingsCard>
  );
}
