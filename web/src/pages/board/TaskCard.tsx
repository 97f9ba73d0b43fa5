import { memo, useRef, useState, type KeyboardEvent, type PointerEvent } from 'react';
import { Link } from 'react-router-dom';
import { useI18n } from '@/i18n/useI18n';
import { Icon } from '@/frame/components/Icon';
import { formatDayTime, formatShortDate } from '@/frame/format/dates';
import type { Task, TaskCategory as Category, TaskEdit } from '@/api/resources/tasks';
import { canMove, columnTitle, isNear, isOverdue, neighbour } from './columns';
import { ReminderPicker } from './ReminderPicker';
import { TaskEditor } from './TaskEditor';
import { dueTime, taskKey } from './taskList';

export const TASK_DRAG_TYPE = 'application/x-morvessa-task';

/** What a card can do; one object shared by every card so that cards can be memoised. */
export interface CardActions {
  move: (task: Task, category: Category) => void;
  moveByKey: (task: Task, category: Category) => void;
  setPersonal: (task: Task, personal: boolean) => void;
  setDone: (task: Task, done: boolean) => void;
  edit: (task: Task, edit: TaskEdit) => Promise<boolean>;
  remove: (task: Task) => void;
  remind: (task: Task, words: string) => Promise<string | null | false>;
  unremind: (task: Task) => void;
  putIntoCalendar: (task: Task) => void;
  startPointerDrag: (task: Task, event: PointerEvent<HTMLElement>) => void;
}

interface Props {
  task: Task;
  now: number;
  pending: boolean;
  busy: boolean;
  /** Board cards have column arrows; personal and finished ones do not. */
  onBoard: boolean;
  actions: CardActions;
}

const REFUSED_DRAG_START = 'button, a, input, textarea, select, label';

function TaskCardView({ task, now, pending, busy, onBoard, actions }: Props) {
  const { t } = useI18n();
  const [editing, setEditing] = useState(false);
  const [picking, setPicking] = useState(false);
  const pressedOn = useRef<EventTarget | null>(null);
  const done = task.status === 'done';
  const movable = onBoard && canMove(task) && !editing;
  const overdue = isOverdue(task, now);
  const near = isNear(task, now);
  const back = neighbour(task.category, -1);
  const forward = neighbour(task.category, 1);

  const onKeyDown = (event: KeyboardEvent<HTMLElement>) => {
    // Only the focused card itself: inside its fields the keys edit text.
    if (event.target !== event.currentTarget || !movable) return;
    if (!(event.ctrlKey || event.metaKey) || !event.shiftKey) return;
    const target =
      event.key === 'ArrowLeft' ? back : event.key === 'ArrowRight' ? forward : undefined;
    if (target === undefined) return;
    event.preventDefault();
    if (target) actions.moveByKey(task, target);
  };

  // A deadline that cannot be read as a moment falls back to its words.
  const due = Number.isNaN(dueTime(task))
    ? task.due_text
    : formatShortDate(task.due_at, new Date(now));
  const classes = ['task-card'];
  if (done) classes.push('is-done');
  if (pending || task.offline_pending) classes.push('is-pending');

  return (
    <article
      className={classes.join(' ')}
      data-task-id={taskKey(task)}
      tabIndex={0}
      aria-label={task.title || t('Без названия')}
      aria-keyshortcuts={movable ? 'Control+Shift+ArrowLeft Control+Shift+ArrowRight' : undefined}
      draggable={movable}
      onPointerDown={(event) => {
        pressedOn.current = event.target;
      }}
      onDragStart={(event) => {
        const origin = pressedOn.current;
        if (!movable || (origin instanceof Element && origin.closest(REFUSED_DRAG_START))) {
          event.preventDefault();
          return;
        }
        event.dataTransfer.setData(TASK_DRAG_TYPE, taskKey(task));
        event.dataTransfer.setData('text/plain', taskKey(task));
        event.dataTransfer.effectAllowed = 'move';
      }}
      onKeyDown={onKeyDown}
    >
      {editing ? (
        <TaskEditor
          task={task}
          onSave={(edit) => actions.edit(task, edit)}
          onCancel={() => setEditing(false)}
        />
      ) : (
        <>
          <div className="task-card-head">
            {movable ? (
              <span
                className="task-card-grip"
                title={t('Перетащить в другую категорию')}
                onPointerDown={(event) => actions.startPointerDrag(task, event)}
              >
                <Icon name="grip" size={14} />
              </span>
            ) : null}
            <h3 className="task-card-title">{task.title || t('Без названия')}</h3>
          </div>
          {task.details ? <p className="task-card-details">{task.details}</p> : null}
          <div className="task-card-badges">
            {due ? (
              <span className={overdue ? 'badge badge-danger' : 'badge'}>
                <Icon name="clock" size={12} /> {due}
              </span>
            ) : null}
            {near ? (
              <span
                className="badge badge-warning"
                title={t('Срок подошёл, а карточка не в срочных')}
              >
                {t('срок близко')}
              </span>
            ) : null}
            {task.calendar_uid ? (
              <span className="badge badge-accent" title={t('Событие создано в календаре')}>
                {t('в календаре')}
              </span>
            ) : null}
            {task.remind_at ? (
              <span className="badge" title={t('Напоминание поставлено')}>
                <Icon name="bell" size={12} /> {formatDayTime(task.remind_at)}
              </span>
            ) : null}
            {pending || task.offline_pending ? (
              <span
                className="badge badge-warning"
                title={t('Изменение отправится, когда появится связь')}
              >
                {t('ждёт связи')}
              </span>
            ) : null}
            {task.source_email_id ? (
              <Link
                className="task-card-source"
                to={`/mail/${encodeURIComponent(task.source_email_id)}`}
              >
                <Icon name="mail" size={12} /> {task.source_subject ?? t('письмо')}
              </Link>
            ) : null}
          </div>
          {picking ? (
            <ReminderPicker
              hasReminder={task.remind_id !== null}
              busy={busy}
              onPick={(words) => {
                void actions.remind(task, words).then((read) => {
                  if (read !== false) setPicking(false);
                });
              }}
              onClear={() => {
                actions.unremind(task);
                setPicking(false);
              }}
              onClose={() => setPicking(false)}
            />
          ) : null}
          <div className="task-card-actions">
            {onBoard && !task.personal && !done ? (
              <>
                <button
                  type="button"
                  className="btn btn-ghost btn-icon"
                  disabled={!back}
                  title={back ? `${t('В')} «${t(columnTitle(back))}»` : undefined}
                  aria-label={back ? `${t('В')} «${t(columnTitle(back))}»` : t('Назад')}
                  onClick={() => back && actions.move(task, back)}
                >
                  <Icon name="back" />
                </button>
                <button
                  type="button"
                  className="btn btn-ghost btn-icon task-card-forward"
                  disabled={!forward}
                  title={forward ? `${t('В')} «${t(columnTitle(forward))}»` : undefined}
                  aria-label={forward ? `${t('В')} «${t(columnTitle(forward))}»` : t('Вперёд')}
                  onClick={() => forward && actions.move(task, forward)}
                >
                  <Icon name="back" />
                </button>
              </>
            ) : null}
            <span className="task-card-spacer" />
            {!done ? (
              <>
                <IconButton
                  icon="edit"
                  label={t('Изменить')}
                  pressed={editing}
                  onClick={() => setEditing((on) => !on)}
                />
                <IconButton
                  icon="bell"
                  label={task.remind_id ? t('Ещё одно напоминание') : t('Напомнить')}
                  pressed={picking}
                  onClick={() => setPicking((on) => !on)}
                />
                {task.due_at && !task.calendar_uid ? (
                  <IconButton
                    icon={busy ? 'loader' : 'clock'}
                    label={t('Поставить в календарь')}
                    disabled={busy}
                    spin={busy}
                    onClick={() => actions.putIntoCalendar(task)}
                  />
                ) : null}
                <IconButton
                  icon="user"
                  label={task.personal ? t('Вернуть в рабочие') : t('Сделать личным')}
                  onClick={() => actions.setPersonal(task, !task.personal)}
                />
              </>
            ) : null}
            <IconButton
              icon={done ? 'refresh' : 'check'}
              label={done ? t('Вернуть на доску') : t('Сделано')}
              onClick={() => actions.setDone(task, !done)}
            />
            <IconButton icon="trash" label={t('Удалить')} onClick={() => actions.remove(task)} />
          </div>
        </>
      )}
    </article>
  );
}

function IconButton({
  icon,
  label,
  onClick,
  pressed,
  disabled,
  spin,
}: {
  icon: 'edit' | 'bell' | 'clock' | 'loader' | 'user' | 'refresh' | 'check' | 'trash';
  label: string;
  onClick: () => void;
  pressed?: boolean;
  disabled?: boolean;
  spin?: boolean;
}) {
  return (
    <button
      type="button"
      className="btn btn-ghost btn-icon"
      title={label}
      aria-label={label}
      aria-pressed={pressed}
      disabled={disabled}
      onClick={onClick}
    >
      <Icon name={icon} className={spin ? 'spin' : undefined} />
    </button>
  );
}

export const TaskCard = memo(TaskCardView);
