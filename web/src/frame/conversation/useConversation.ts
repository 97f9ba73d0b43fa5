// The state of one conversation with the assistant: the mode's sessions, the open one with
// its thread, and the answer being streamed into it.
import { useCallback, useEffect, useRef, useState } from 'react';
import { flushSync } from 'react-dom';
import {
  createSession,
  deleteSession,
  listSessions,
  loadSession,
  sendMessage,
  setSessionModel,
  type ChatAttachment,
  type ChatMode,
  type ChatSession,
} from '@/api/resources/chat';
import { isAbort } from '@/api/errors';
import { errorMessage } from '@/lib/errorMessage';
import { t } from '@/i18n/translate';
import { applyEvent, type ThreadMessage } from './answer';
import { messageText } from './files';
import { liveAnswer, type LiveAnswer } from './live';

// How long a change waits for a frame before it is shown without one.
const FRAME_FALLBACK_MS = 50;

const UNREADABLE_EVENT =
  'Часть ответа не удалось прочитать: сервер прислал событие в неожиданном виде.';

export interface OpenSession extends ChatSession {
  messages: ThreadMessage[];
}

/** What a failed send gives back to the composer when nothing of the answer arrived. */
export interface Unsent {
  text: string;
  files: File[];
}

export interface Conversation {
  sessions: ChatSession[];
  sessionsError: string | null;
  open: OpenSession | null;
  loading: boolean;
  answering: boolean;
  /** A failure of loading, deleting or changing the model, shown in the thread. */
  error: string | null;
  /** The answer being streamed into the open session, if any. */
  live: LiveAnswer | null;
  newSession: () => Promise<void>;
  openSession: (id: string) => Promise<void>;
  removeSession: (id: string) => Promise<void>;
  changeModel: (model: string) => Promise<void>;
  /** Sends a message; resolves with what to give back to the composer, if anything. */
  send: (typed: string, files: File[]) => Promise<Unsent | null>;
}

const describe = (file: File): ChatAttachment => ({
  name: file.name,
  content_type: file.type,
  size: file.size,
  kind: file.type.startsWith('image/') ? 'image' : 'text',
});

export function useConversation(mode: ChatMode, compact: boolean): Conversation {
  const [sessions, setSessions] = useState<ChatSession[]>([]);
  const [sessionsError, setSessionsError] = useState<string | null>(null);
  const [open, setOpen] = useState<OpenSession | null>(null);
  const [loading, setLoading] = useState(false);
  const [answering, setAnswering] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [live, setLive] = useState<LiveAnswer | null>(null);
  // The request of the answer being streamed, aborted when the conversation goes away.
  const stream = useRef<AbortController | null>(null);
  const alive = useRef(true);
  const opening = useRef(0);

  const reloadSessions = useCallback(
    () =>
      listSessions(mode).then(
        (list) => {
          if (!alive.current) return;
          setSessions(list);
          setSessionsError(null);
        },
        (failure: unknown) => {
          if (alive.current) setSessionsError(errorMessage(failure));
        },
      ),
    [mode],
  );

  const newSession = useCallback(async () => {
    setError(null);
    try {
      const created = await createSession(mode);
      if (!alive.current) return;
      opening.current += 1;
      setOpen({ ...created, messages: [] });
      await reloadSessions();
    } catch (failure) {
      if (alive.current) setError(errorMessage(failure));
    }
  }, [mode, reloadSessions]);

  const openSession = useCallback(async (id: string) => {
    const ticket = ++opening.current;
    setError(null);
    setLoading(true);
    try {
      const loaded = await loadSession(id);
      if (alive.current && ticket === opening.current) setOpen(loaded);
    } catch (failure) {
      if (alive.current && ticket === opening.current) setError(errorMessage(failure));
    } finally {
      if (alive.current && ticket === opening.current) setLoading(false);
    }
  }, []);

  const removeSession = useCallback(
    async (id: string) => {
      setError(null);
      try {
        await deleteSession(id);
        if (!alive.current) return;
        setOpen((current) => (current?.id === id ? null : current));
        await reloadSessions();
      } catch (failure) {
        if (alive.current) setError(errorMessage(failure));
      }
    },
    [reloadSessions],
  );

  const changeModel = useCallback(
    async (model: string) => {
      if (!open) return;
      setError(null);
      try {
        const updated = await setSessionModel(open.id, model);
        if (alive.current)
          setOpen((current) => (current?.id === updated.id ? { ...current, ...updated } : current));
      } catch (failure) {
        if (alive.current) setError(errorMessage(failure));
      }
    },
    [open],
  );

  const send = useCallback(
    async (typed: string, files: File[]): Promise<Unsent | null> => {
      if (!open || stream.current) return null;
      const content = messageText(typed, files.length);
      if (content === '' && files.length === 0) return null;
      const sessionId = open.id;
      const now = Date.now();
      const question: ThreadMessage = {
        id: `user-${now}`,
        role: 'user',
        content,
        created_at: new Date(now).toISOString(),
        attachments: files.map(describe),
        sources: [],
        artifact: null,
      };
      const answer: ThreadMessage = {
        id: `pending-${now}`,
        role: 'assistant',
        content: '',
        created_at: new Date(now).toISOString(),
        attachments: [],
        sources: [],
        artifact: null,
        streaming: true,
        status: null,
        error: null,
      };
      // The answer is filled in place as events arrive and published to its message: the
      // first change of a frame at once, later ones of the same frame together at the next
      // frame, so that a flood of small deltas costs one render per frame and none waits
      // longer than a frame to be painted. The thread itself changes once, at the end.
      const store = liveAnswer({ ...answer });
      let dirty = false;
      let queued = false;
      // The wait for the next frame; a timer stands in where frames do not come (a hidden or
      // throttled window), so the answer still arrives, only less often.
      let frame = 0;
      let timer: ReturnType<typeof setTimeout> | undefined;
      const commit = () => {
        dirty = false;
        if (alive.current) flushSync(() => store.set({ ...answer }));
      };
      const stopWaiting = () => {
        cancelAnimationFrame(frame);
        clearTimeout(timer);
        frame = 0;
        timer = undefined;
      };
      const waitForFrame = () => {
        frame = requestAnimationFrame(nextFrame);
        timer = setTimeout(nextFrame, FRAME_FALLBACK_MS);
      };
      function nextFrame() {
        stopWaiting();
        if (!dirty) return;
        commit();
        waitForFrame();
      }
      const schedule = () => {
        dirty = true;
        if (timer !== undefined || queued) return;
        queued = true;
        // Events of one network chunk arrive together; they make one change.
        queueMicrotask(() => {
          queued = false;
          if (timer !== undefined || !dirty) return;
          commit();
          waitForFrame();
        });
      };
      setOpen((current) =>
        current?.id === sessionId
          ? { ...current, messages: [...current.messages, question, { ...answer }] }
          : current,
      );
      setLive(store);
      setAnswering(true);
      setError(null);
      const controller = new AbortController();
      stream.current = controller;
      let unreadable = false;
      let received = false;
      let unsent: Unsent | null = null;
      try {
        await sendMessage(
          sessionId,
          content,
          files,
          (event) => {
            received = true;
            if (applyEvent(answer, event) !== null) unreadable = true;
            schedule();
          },
          { signal: controller.signal, onUnreadable: () => (unreadable = true) },
        );
        if (unreadable && !answer.error) answer.error = t(UNREADABLE_EVENT);
      } catch (failure) {
        if (isAbort(failure) && !alive.current) return null;
        answer.error = errorMessage(failure);
        if (!received) unsent = { text: typed, files };
      } finally {
        stopWaiting();
        answer.streaming = false;
        answer.status = null;
        if (stream.current === controller) stream.current = null;
        if (alive.current) {
          const finished = { ...answer };
          setOpen((current) =>
            current?.id === sessionId
              ? {
                  ...current,
                  messages: current.messages.map((m) => (m.id === answer.id ? finished : m)),
                }
              : current,
          );
          setLive((current) => (current === store ? null : current));
          setAnswering(false);
          void reloadSessions();
        }
      }
      return unsent;
    },
    [open, reloadSessions],
  );

  useEffect(() => {
    alive.current = true;
    return () => {
      alive.current = false;
      stream.current?.abort();
      stream.current = null;
    };
  }, []);

  useEffect(() => {
    void reloadSessions();
  }, [reloadSessions]);

  // The compact form has no session rail, so it starts a conversation of its own.
  const started = useRef(false);
  useEffect(() => {
    if (!compact || started.current) return;
    started.current = true;
    void newSession();
  }, [compact, newSession]);

  return {
    sessions,
    sessionsError,
    open,
    loading,
    answering,
    error,
    live,
    newSession,
    openSession,
    removeSession,
    changeModel,
    send,
  };
}
