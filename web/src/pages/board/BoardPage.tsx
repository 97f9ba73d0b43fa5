import { useCallback, useEffect, useMemo, useRef, useState, type MouseEvent } from 'react';
import { useNavigate } from 'react-router-dom';
import { useI18n } from '@/i18n/useI18n';
import { Alert } from '@/frame/components/Alert';
import { EmptyState } from '@/frame/components/EmptyState';
import { PageHeader } from '@/frame/components/PageHeader';
import { SkeletonBoard } from '@/frame/components/Skeleton';
import { useConfirm } from '@/frame/components/useConfirm';
import { formatDayTime } from '@/frame/format/dates';
import { useInterval } from '@/hooks/useInterval';
import { AddTaskForm } from './AddTaskForm';
import type { Task, TaskCategory as Category } from '@/api/resources/tasks';
import { BoardColumns } from './BoardColumns';
import { CARD_ICON_MASKS } from './CardIcon';
import { arrangeBoard, columnTitle } from './columns';
import { DoneBlock, PersonalBlock } from './TaskBlocks';
import { BOARD_KEYS_HINT } from './TaskCard';
import { taskKey } from './taskList';
import { useBoard } from './useBoard';
import './BoardPage.css';

const CLOCK_MS = 60_000;
const NOTICE_MS = 10_000;

export default function BoardPage() {
  const { t } = useI18n();
  const board = useBoard();
  const confirm = useConfirm();
  const [now, setNow] = useState(() => Date.now());
  const [announcement, setAnnouncement] = useState('');
  const [notice, setNotice] = useState<string | null>(null);
  const focusAfterMove = useRef<{ id: string; category: Category; until: number } | null>(null);
  // The server's reading of a reminder stays on screen for a while, then makes room again.
  useEffect(() => {
    if (!notice) return;
    const timer = setTimeout(() => setNotice(null), NOTICE_MS);
    return () => clearTimeout(timer);
  }, [notice]);
  useInterval(() => setNow(Date.now()), CLOCK_MS);
  const navigate = useNavigate();

  // Letter links of the cards are plain anchors followed here, one handler for all of them.
  const followRoute = (event: MouseEvent) => {
    const link = (event.target as Element).closest('a[data-route]');
    if (!link || event.button !== 0 || event.metaKey || event.ctrlKey || event.shiftKey) return;
    event.preventDefault();
    navigate(link.getAttribute('href') ?? '/');
  };

  const tasks = board.tasks;
  const layout = useMemo(() => arrangeBoard(tasks ?? [], now), [tasks, now]);
  const byIdRef = useRef(new Map<string, Task>());
  useEffect(() => {
    byIdRef.current = new Map((tasks ?? []).map((task) => [taskKey(task), task]));
  }, [tasks]);
  const byId = useCallback((id: string) => byIdRef.current.get(id), []);

  // A card moved by keys lands in another column; focus follows it there. The card may reach
  // its column a render or two after the key (the write settles first), so the wish waits for
  // it, for a moment: a refused move leaves the card where it was.
  useEffect(() => {
    const pending = focusAfterMove.current;
    if (!pending) return;
    const landed = document.querySelector<HTMLElement>(
      `[data-category="${pending.category}"] [data-task-id="${CSS.escape(pending.id)}"]`,
    );
    if (landed) landed.focus();
    if (landed || Date.now() > pending.until) focusAfterMove.current = null;
  });

  const { move, setPersonal, setDone, edit, remove, remind, unremind, putIntoCalendar } = board;
  const actions = useMemo(
    () => ({
      move,
      moveByKey: (task: Task, category: Category) => {
        focusAfterMove.current = { id: taskKey(task), category, until: Date.now() + 2000 };
        move(task, category);
        setAnnouncement(
          `${t('Задача')} «${task.title}» ${t('перенесена в')} «${t(columnTitle(category))}»`,
        );
      },
      setPersonal,
      setDone,
      edit,
      remove: (task: Task) => {
        void confirm({
          title: t('Удалить задачу?'),
          text: task.title,
          confirmLabel: t('Удалить'),
          cancelLabel: t('Отмена'),
          danger: true,
        }).then((answer) => {
          if (answer === 'yes') remove(task);
        });
      },
      remind: async (task: Task, words: string) => {
        const read = await remind(task, words);
        if (read) setNotice(`${t('Напомню')} ${formatDayTime(read)}`);
        return read;
      },
      unremind,
      putIntoCalendar,
    }),
    [move, setPersonal, setDone, edit, remove, remind, unremind, putIntoCalendar, confirm, t],
  );

  const blockActions = useMemo(() => ({ ...actions, startPointerDrag: noDrag }), [actions]);
  const cardProps = { now, pending: board.pending, busy: board.busy };
  const empty = tasks !== null && tasks.length === 0;

  return (
    <div className="board-page" style={CARD_ICON_MASKS} onClick={followRoute}>
      <PageHeader
        title={t('Задачки')}
        subtitle={layout.overdue > 0 ? `${t('Просрочено:')} ${layout.overdue}` : undefined}
      />
      {board.error ? <Alert kind="error">{t(board.error)}</Alert> : null}
      {board.unreadable > 0 ? (
        <Alert kind="warning">
          {t('Часть задач пришла в неожиданном виде и не показана:')} {board.unreadable}
        </Alert>
      ) : null}
      {notice ? <Alert kind="success">{notice}</Alert> : null}
      <AddTaskForm onAdd={board.add} />
      {tasks === null ? (
        <SkeletonBoard />
      ) : empty && !board.error ? (
        <EmptyState
          icon="tasks"
          title="Задач нет"
          text="Открой письмо и нажми «Выписать задачи»."
        />
      ) : (
        <>
          <p className="visually-hidden" id={BOARD_KEYS_HINT}>
            {t('Сфокусированную карточку переносят в соседнюю колонку Ctrl+Shift+← и Ctrl+Shift+→')}
          </p>
          <BoardColumns
            board={layout}
            {...cardProps}
            actions={actions}
            onDrop={actions.move}
            byId={byId}
          />
          <PersonalBlock tasks={layout.personal} {...cardProps} actions={blockActions} />
          <DoneBlock tasks={layout.done} {...cardProps} actions={blockActions} />
        </>
      )}
      <div className="visually-hidden" role="status" aria-live="polite">
        {announcement}
      </div>
    </div>
  );
}

const noDrag = () => {};
