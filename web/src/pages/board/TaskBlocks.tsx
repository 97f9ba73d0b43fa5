import { useState } from 'react';
import { useI18n } from '@/i18n/useI18n';
import { Icon } from '@/frame/components/Icon';
import { pluralNoun } from '@/frame/format/plural';
import type { Task } from '@/api/resources/tasks';
import { taskKey } from './taskList';
import { TaskCard, type CardActions } from './TaskCard';

interface Props {
  tasks: Task[];
  now: number;
  pending: ReadonlySet<string>;
  busy: ReadonlySet<string>;
  actions: CardActions;
}

function Cards({ tasks, now, pending, busy, actions }: Props) {
  const { t } = useI18n();
  return (
    <div className="task-block-cards">
      {tasks.map((task) => (
        <TaskCard
          key={taskKey(task)}
          task={task}
          t={t}
          now={now}
          pending={pending.has(taskKey(task))}
          busy={busy.has(taskKey(task))}
          onBoard={false}
          actions={actions}
        />
      ))}
    </div>
  );
}

/** Open personal tasks: below the board, in no column. */
export function PersonalBlock(props: Props) {
  const { t } = useI18n();
  if (props.tasks.length === 0) return null;
  return (
    <section className="task-block" aria-label={t('Личное')}>
      <h2 className="task-block-head">
        <Icon name="user" /> {t('Личное')}
        <span className="board-column-count">{props.tasks.length}</span>
      </h2>
      <Cards {...props} />
    </section>
  );
}

/** Finished tasks, folded until asked for. */
export function DoneBlock(props: Props) {
  const { t } = useI18n();
  const [open, setOpen] = useState(false);
  const count = props.tasks.length;
  if (count === 0) return null;
  return (
    <section className="task-block is-done">
      <button
        type="button"
        className="task-block-toggle"
        aria-expanded={open}
        onClick={() => setOpen((shown) => !shown)}
      >
        <Icon name="check" /> {t('Сделано')} · {count}{' '}
        {pluralNoun(count, 'задача', 'задачи', 'задач')}
        <Icon name="back" className={open ? 'task-block-caret is-open' : 'task-block-caret'} />
      </button>
      {open ? <Cards {...props} /> : null}
    </section>
  );
}
