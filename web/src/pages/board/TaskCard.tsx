import { memo, useRef, useState, type KeyboardEvent, type PointerEvent } from 'react';
import { formatDayTime, formatShortDate } from '@/frame/format/dates';
import type { Task, TaskCategory as Category, TaskEdit } from '@/api/resources/tasks';
import { canMove, isNear, isOverdue, neighbour } from './columns';
import { CardActionBar } from './CardActionBar';
import { ReminderPicker } from './ReminderPicker';
import { TaskEditor } from './TaskEditor';
import { dueTime, taskKey } from './taskList';

export const TASK_DRAG_TYPE = 'application/x-morvessa-task';
/** The id of the board's hidden text that tells how cards move by keys. */
export const BOARD_KEYS_HINT = 'board-keys';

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
  /** The translation of the board, passed down so that hundreds of cards do not each subscribe. */
  t: (text: string) => string;
  now: number;
  pending: boolean;
  busy: boolean;
  /** Board cards have column arrows; personal and finished ones do not. */
  onBoard: boolean;
  actions: CardActions;
}

const REFUSED_DRAG_START = 'button, a, input, textarea, select, label';

function TaskCardView({ task, t, now, pending, busy, onBoard, actions }: Props) {
  const [editing, setEditing] = useState(false);
  const [picking, setPicking] = useState(false);
  // The action buttons are made only for the card under the pointer or holding the focus: a
  // board of hundreds of cards would otherwise build thousands of buttons nobody sees.
  const [hot, setHot] = useState(false);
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
      aria-keyshortcuts={movable ? 'Control+Shift+ArrowLeft Control+Shift+ArrowRight' : undefined}
      aria-describedby={movable ? BOARD_KEYS_HINT : undefined}
      draggable={movable}
      onPointerDown={(event) => {
        pressedOn.current = event.target;
      }}
      onPointerEnter={() => setHot(true)}
      onPointerLeave={(event) => {
        if (!event.currentTarget.contains(document.activeElement)) setHot(false);
      }}
      onFocus={() => setHot(true)}
      onBlur={(event) => {
        const into = event.relatedTarget;
        const inside = into instanceof Node && event.currentTarget.contains(into);
        // A button that goes away takes the focus with it; the pointer may still be here.
        if (!inside && !event.currentTarget.matches(':hover')) setHot(false);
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
                className="task-card-grip card-icon card-icon-grip"
                title={t('Перетащить в другую категорию')}
                onPointerDown={(event) => actions.startPointerDrag(task, event)}
              />
            ) : null}
            <h3 className="task-card-title">{task.title || t('Без названия')}</h3>
          </div>
          {task.details ? <p className="task-card-details">{task.details}</p> : null}
          <div className="task-card-badges">
            {due ? (
              <span className={`badge has-icon card-icon-clock${overdue ? ' badge-danger' : ''}`}>
                {due}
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
              <span className="badge has-icon card-icon-bell" title={t('Напоминание поставлено')}>
                {formatDayTime(task.remind_at)}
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
              <a
                className="task-card-source has-icon card-icon-mail"
                data-route
                href={`/mail/${encodeURIComponent(task.source_email_id)}`}
              >
                {task.source_subject ?? t('письмо')}
              </a>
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
            {hot || picking ? (
              <div className="task-card-toolbar">
                <CardActionBar
                  task={task}
                  busy={busy}
                  onBoard={onBoard}
                  editing={editing}
                  picking={picking}
                  onEdit={() => setEditing((on) => !on)}
                  onPick={() => setPicking((on) => !on)}
                  actions={actions}
                />
              </div>
            ) : null}
          </div>
        </>
      )}
    </article>
  );
}

export const TaskCard = memo(TaskCardView);
