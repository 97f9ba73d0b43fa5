// The board's list and every change to it. Each change shows at once, then goes to the
// server; a failure puts the list back as it was and shows the server's text; a write the
// offline store queued keeps its new state and marks the card as pending until the queue
// has been sent.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { OFFLINE_EVENT, type OfflineDetail } from '@/api/offline/events';
import * as api from '@/api/resources/tasks';
import type { NewTask, Task, TaskCategory as Category, TaskEdit } from '@/api/resources/tasks';
import { isRow, text } from '@/api/resources/shape';
import { useLatestRequest } from '@/hooks/useLatestRequest';
import { errorMessage } from '@/lib/errorMessage';
import { newUuid } from '@/lib/ids';
import { fetchTaskList, taskKey, written, type WriteResult } from './taskList';

export interface BoardState {
  tasks: Task[] | null;
  error: string | null;
  /** How many rows of the last answer could not be read. */
  unreadable: number;
  pending: ReadonlySet<string>;
  busy: ReadonlySet<string>;
  dismissError: () => void;
  reload: () => Promise<void>;
  add: (fields: Omit<NewTask, 'client_id'>) => Promise<boolean>;
  move: (task: Task, category: Category) => void;
  setPersonal: (task: Task, personal: boolean) => void;
  setDone: (task: Task, done: boolean) => void;
  edit: (task: Task, edit: TaskEdit) => Promise<boolean>;
  remove: (task: Task) => void;
  remind: (task: Task, words: string) => Promise<string | null | false>;
  unremind: (task: Task) => void;
  putIntoCalendar: (task: Task) => void;
}

export function useBoard(): BoardState {
  const [tasks, setTasks] = useState<Task[] | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [unreadable, setUnreadable] = useState(0);
  const [pending, setPending] = useState<ReadonlySet<string>>(new Set());
  const [busy, setBusy] = useState<ReadonlySet<string>>(new Set());
  const begin = useLatestRequest();
  const current = useRef<Task[] | null>(null);
  useEffect(() => {
    current.current = tasks;
  });

  // A list asked for before the latest change was shown may not have it yet; putting it on
  // screen would undo the change for a moment. The reload that follows that change wins.
  const changes = useRef(0);

  const reload = useCallback((): Promise<void> => {
    const isLatest = begin();
    const changesBefore = changes.current;
    return fetchTaskList().then(
      (list) => {
        if (!isLatest() || changes.current !== changesBefore) return;
        setTasks(list.tasks);
        setUnreadable(list.unreadable);
      },
      (failure: unknown) => {
        if (!isLatest()) return;
        // What is on screen stays; the error shows above it.
        setError(errorMessage(failure));
        setTasks((shown) => shown ?? []);
      },
    );
  }, [begin]);

  useEffect(() => {
    void reload();
  }, [reload]);

  // Once the queue has been sent, the server holds every pending change.
  const pendingNow = useRef(pending);
  useEffect(() => {
    pendingNow.current = pending;
  });
  useEffect(() => {
    const onOffline = (event: Event) => {
      const detail = (event as CustomEvent<OfflineDetail>).detail;
      if (detail.offline || detail.queued > 0) return;
      if (pendingNow.current.size === 0) return;
      setPending(new Set());
      void reload();
    };
    window.addEventListener(OFFLINE_EVENT, onOffline);
    return () => window.removeEventListener(OFFLINE_EVENT, onOffline);
  }, [reload]);

  const mark = (setter: typeof setPending, id: string, on: boolean) =>
    setter((ids) => {
      if (ids.has(id) === on) return ids;
      const next = new Set(ids);
      if (on) next.add(id);
      else next.delete(id);
      return next;
    });

  /** Shows `change` at once, sends it, and rolls it back when the server refuses. */
  const apply = useCallback(
    async (
      id: string,
      change: (list: Task[]) => Task[],
      send: () => Promise<unknown>,
    ): Promise<boolean> => {
      const before = current.current;
      changes.current += 1;
      setTasks((list) => (list ? change(list) : list));
      setError(null);
      try {
        const result: WriteResult = written(await send());
        if (result === 'queued') mark(setPending, id, true);
        void reload();
        return true;
      } catch (failure) {
        setTasks(before);
        setError(errorMessage(failure));
        void reload();
        return false;
      }
    },
    [reload],
  );

  const patch = useCallback(
    (task: Task, fields: Partial<Task>, send: () => Promise<unknown>) =>
      apply(
        taskKey(task),
        (list) => list.map((item) => (item.id === task.id ? { ...item, ...fields } : item)),
        send,
      ),
    [apply],
  );

  const add = useCallback(
    (fields: Omit<NewTask, 'client_id'>) => {
      const id = newUuid();
      const draft: Task = {
        id,
        title: fields.title,
        details: null,
        due_at: null,
        due_text: fields.due_text,
        status: 'inbox',
        category: fields.category,
        personal: fields.personal ?? false,
        source_email_id: null,
        source_subject: null,
        calendar_uid: null,
        remind_at: null,
        remind_id: null,
        offline_pending: false,
      };
      return apply(
        id,
        (list) => [draft, ...list],
        () => api.createTask({ client_id: id, ...fields }),
      );
    },
    [apply],
  );

  const withBusy = useCallback(async <T>(id: string, work: () => Promise<T>): Promise<T> => {
    mark(setBusy, id, true);
    try {
      return await work();
    } finally {
      mark(setBusy, id, false);
    }
  }, []);

  const remind = useCallback(
    (task: Task, words: string) =>
      withBusy(taskKey(task), async () => {
        setError(null);
        try {
          const answer = await api.remindAbout(task.id, words);
          const at = isRow(answer) ? text(answer.remind_at) : null;
          // The new reminder replaces the old one; the old goes only once the new one exists.
          if (task.remind_id) await api.deleteReminder(task.remind_id);
          return at;
        } catch (failure) {
          setError(errorMessage(failure));
          return false as const;
        } finally {
          void reload();
        }
      }),
    [withBusy, reload],
  );

  const actions = useMemo(
    () => ({
      add,
      remind,
      move: (task: Task, category: Category) => {
        if (category === task.category) return;
        void patch(task, { category }, () => api.setTaskCategory(task.id, category));
      },
      setPersonal: (task: Task, personal: boolean) =>
        void patch(task, { personal }, () => api.setTaskPersonal(task.id, personal)),
      setDone: (task: Task, done: boolean) => {
        const status = done ? 'done' : 'inbox';
        void patch(task, { status }, () => api.setTaskStatus(task.id, status));
      },
      edit: (task: Task, fields: TaskEdit) =>
        patch(
          task,
          {
            title: fields.title,
            details: fields.details?.trim() || null,
            due_at: fields.due_at,
            due_text: fields.due_text?.trim() || null,
          },
          () => api.updateTask(task.id, fields),
        ),
      remove: (task: Task) =>
        void apply(
          taskKey(task),
          (list) => list.filter((item) => item.id !== task.id),
          () => api.deleteTask(task.id),
        ),
      unremind: (task: Task) => {
        const remindId = task.remind_id;
        if (!remindId) return;
        void patch(task, { remind_id: null, remind_at: null }, () => api.deleteReminder(remindId));
      },
      putIntoCalendar: (task: Task) =>
        void withBusy(taskKey(task), () => patch(task, {}, () => api.putTaskInCalendar(task.id))),
    }),
    [add, remind, patch, apply, withBusy],
  );

  return {
    tasks,
    error,
    unreadable,
    pending,
    busy,
    dismissError: useCallback(() => setError(null), []),
    reload,
    ...actions,
  };
}
