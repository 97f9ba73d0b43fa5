import type { Task } from '@/api/resources/tasks';
import { useI18n } from '@/i18n/useI18n';
import { CardIcon, type CardIconName } from './CardIcon';
import { columnTitle, neighbour } from './columns';
import type { CardActions } from './TaskCard';

interface Props {
  task: Task;
  busy: boolean;
  onBoard: boolean;
  editing: boolean;
  picking: boolean;
  onEdit: () => void;
  onPick: () => void;
  actions: CardActions;
}

/** The buttons of one card: column steps, editing, the reminder, the calendar, personal, done, delete. */
export function CardActionBar({
  task,
  busy,
  onBoard,
  editing,
  picking,
  onEdit,
  onPick,
  actions,
}: Props) {
  const { t } = useI18n();
  const done = task.status === 'done';
  const back = neighbour(task.category, -1);
  const forward = neighbour(task.category, 1);
  return (
    <>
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
            <CardIcon name="back" />
          </button>
          <button
            type="button"
            className="btn btn-ghost btn-icon task-card-forward"
            disabled={!forward}
            title={forward ? `${t('В')} «${t(columnTitle(forward))}»` : undefined}
            aria-label={forward ? `${t('В')} «${t(columnTitle(forward))}»` : t('Вперёд')}
            onClick={() => forward && actions.move(task, forward)}
          >
            <CardIcon name="back" />
          </button>
        </>
      ) : null}
      <span className="task-card-spacer" />
      {!done ? (
        <>
          <IconButton icon="edit" label={t('Изменить')} pressed={editing} onClick={onEdit} />
          <IconButton
            icon="bell"
            label={task.remind_id ? t('Ещё одно напоминание') : t('Напомнить')}
            pressed={picking}
            onClick={onPick}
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
    </>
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
  icon: CardIconName;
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
      <CardIcon name={icon} spin={spin} />
    </button>
  );
}
