import { useDeferredValue, useMemo, useRef, useState, type DragEvent } from 'react';
import { useI18n } from '@/i18n/useI18n';
import { Icon } from '@/frame/components/Icon';
import type { Task, TaskCategory as Category } from '@/api/resources/tasks';
import { COLUMNS, type Board } from './columns';
import { taskKey } from './taskList';
import { TASK_DRAG_TYPE, TaskCard, type CardActions } from './TaskCard';
import { usePointerDrag } from './usePointerDrag';

interface Props {
  board: Board;
  now: number;
  pending: ReadonlySet<string>;
  busy: ReadonlySet<string>;
  actions: Omit<CardActions, 'startPointerDrag'>;
  onDrop: (task: Task, category: Category) => void;
  byId: (id: string) => Task | undefined;
}

const carriesTask = (event: DragEvent) => event.dataTransfer.types.includes(TASK_DRAG_TYPE);

// The first paint shows this many cards of each column, more than a screen holds; the rest
// follow in a background render that input can interrupt.
const FIRST_CARDS = 12;

/** The four urgency columns; each takes cards dropped on it by mouse, touch or pen. */
export function BoardColumns({ board, now, pending, busy, actions, onDrop, byId }: Props) {
  const { t } = useI18n();
  const area = useRef<HTMLDivElement>(null);
  const [hovered, setHovered] = useState<Category | null>(null);
  const { drag, start, preview } = usePointerDrag(area, onDrop);
  const cardActions: CardActions = useMemo(
    () => ({ ...actions, startPointerDrag: start }),
    [actions, start],
  );
  const target = drag ? drag.over : hovered;
  const limit = useDeferredValue(Infinity, FIRST_CARDS);

  return (
    <div className="board-columns" ref={area} onDragEnd={() => setHovered(null)}>
      {COLUMNS.map((column) => {
        const tasks = board.columns[column.category];
        return (
          <section
            key={column.category}
            className={target === column.category ? 'board-column is-target' : 'board-column'}
            data-category={column.category}
            aria-label={t(column.title)}
            onDragOver={(event) => {
              if (!carriesTask(event)) return;
              event.preventDefault();
              event.dataTransfer.dropEffect = 'move';
              if (hovered !== column.category) setHovered(column.category);
            }}
            onDragLeave={(event) => {
              const into = event.relatedTarget;
              if (into instanceof Node && event.currentTarget.contains(into)) return;
              setHovered((shown) => (shown === column.category ? null : shown));
            }}
            onDrop={(event) => {
              event.preventDefault();
              setHovered(null);
              const task = byId(event.dataTransfer.getData(TASK_DRAG_TYPE));
              if (task) onDrop(task, column.category);
            }}
          >
            <header className="board-column-head">
              <Icon name={column.icon} />
              <h2>{t(column.title)}</h2>
              <span className="board-column-count">{tasks.length}</span>
            </header>
            <div className="board-column-cards">
              {tasks.slice(0, limit).map((task) => (
                <TaskCard
                  key={taskKey(task)}
                  task={task}
                  t={t}
                  now={now}
                  pending={pending.has(taskKey(task))}
                  busy={busy.has(taskKey(task))}
                  onBoard
                  actions={cardActions}
                />
              ))}
            </div>
          </section>
        );
      })}
      {drag ? (
        <div className="board-drag-preview" ref={preview} aria-hidden="true">
          {drag.task.title}
        </div>
      ) : null}
    </div>
  );
}
