import { useEffect, useLayoutEffect, useRef, useState, type ReactNode } from 'react';
import { useI18n } from '@/i18n/useI18n';
import { Alert } from '@/frame/components/Alert';
import type { ThreadMessage } from './answer';
import type { LiveAnswer } from './live';
import { ThreadItem } from './MessageItem';

export const SUGGESTIONS = [
  'Что у меня сегодня?',
  'Что горит в задачах?',
  'Сколько писем без ответа?',
  'Что писало управление образования о графике пробного ОГЭ?',
];

// How close to the end (in pixels) still counts as reading the end of the thread.
const PINNED_SLACK = 48;
// A long conversation opens at its end with this many messages drawn; earlier ones are drawn
// in steps of as many as the reader scrolls up to them.
const WINDOW = 16;
const SCROLL_UP_KEYS = new Set(['ArrowUp', 'PageUp', 'Home']);

export interface ThreadProps {
  messages: ThreadMessage[];
  /** The answer being streamed; its message follows it instead of the thread. */
  live: LiveAnswer | null;
  model: string | null;
  error: string | null;
  /** Shown when the thread has no messages. */
  empty: ReactNode;
  onLeave?: () => void;
}

/**
 * The messages of the open session. It follows the end as messages change, unless the user
 * scrolled up to read while an answer streams. A long conversation draws its last messages
 * first and the earlier ones as the reader scrolls up to them.
 */
export function Thread({ messages, live, model, error, empty, onLeave }: ThreadProps) {
  const { t } = useI18n();
  const scroller = useRef<HTMLDivElement>(null);
  const earlier = useRef<HTMLButtonElement>(null);
  const pinned = useRef(true);
  // Where the thread last scrolled itself to: a scroll event that finds it there is the
  // thread's own, not the reader moving away from the end.
  const followed = useRef<number | null>(null);
  const count = useRef(0);
  // Distance from the end kept while earlier messages are added above.
  const anchor = useRef<number | null>(null);
  const [from, setFrom] = useState(() => Math.max(0, messages.length - WINDOW));
  const start = Math.min(from, Math.max(0, messages.length - WINDOW));

  useLayoutEffect(() => {
    const box = scroller.current;
    // A new message (the user's own, or another session) brings the end back into view.
    if (messages.length !== count.current) pinned.current = true;
    count.current = messages.length;
    if (box && pinned.current) followEnd(box, followed);
  }, [messages, error]);

  // The streamed answer grows without the thread changing. Its growth is seen after each
  // layout, before the frame is painted, so the end stays in view in the very frame that
  // shows the new text, at no extra layout.
  useEffect(() => {
    const box = scroller.current;
    const growing = box?.querySelector(':scope > .message[data-streaming]');
    if (!box || !growing || typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(() => {
      if (pinned.current) followEnd(box, followed);
    });
    observer.observe(growing);
    return () => observer.disconnect();
  }, [live]);

  useLayoutEffect(() => {
    const box = scroller.current;
    if (box && anchor.current !== null) box.scrollTop = box.scrollHeight - anchor.current;
    anchor.current = null;
  }, [start]);

  const letGo = () => {
    pinned.current = false;
    followed.current = null;
  };

  const showEarlier = () => {
    const box = scroller.current;
    if (box) anchor.current = box.scrollHeight - box.scrollTop;
    setFrom(Math.max(0, start - WINDOW));
  };
  const showEarlierRef = useRef(showEarlier);
  useEffect(() => {
    showEarlierRef.current = showEarlier;
  });

  useEffect(() => {
    const button = earlier.current;
    if (!button || typeof IntersectionObserver === 'undefined') return;
    const observer = new IntersectionObserver(
      (entries) => {
        if (entries.some((entry) => entry.isIntersecting)) showEarlierRef.current();
      },
      { root: scroller.current, rootMargin: '400px 0px 0px 0px' },
    );
    observer.observe(button);
    return () => observer.disconnect();
  }, [start]);

  return (
    <div className="thread-frame">
      <div
        ref={scroller}
        className="thread"
        onScroll={(event) => {
          const box = event.currentTarget;
          if (box.scrollTop === followed.current) return;
          followed.current = null;
          const atEnd = box.scrollHeight - box.scrollTop - box.clientHeight < PINNED_SLACK;
          // While an answer grows, only the reader's own moves (below) let go of the end: a
          // scroll the page made itself must not stop the following.
          pinned.current = atEnd || (live !== null && pinned.current);
        }}
        // The reader moving up lets go of the end at once, before the thread could follow a
        // growing answer again and undo that move.
        onWheel={(event) => event.deltaY < 0 && letGo()}
        onTouchMove={letGo}
        onKeyDown={(event) => SCROLL_UP_KEYS.has(event.key) && letGo()}
        onPointerDown={(event) => {
          const box = event.currentTarget;
          // A press on the scroll bar (the part of the box outside its client area).
          if (
            event.target === box &&
            event.clientX > box.getBoundingClientRect().left + box.clientWidth
          )
            letGo();
        }}
      >
        {messages.length === 0 ? empty : null}
        {start > 0 ? (
          <button
            ref={earlier}
            type="button"
            className="btn btn-ghost thread-earlier"
            onClick={showEarlier}
          >
            {t('Показать более ранние сообщения')}
          </button>
        ) : null}
        {messages.slice(start).map((message) => (
          <ThreadItem
            key={message.id}
            message={message}
            live={message.id === live?.id ? live : null}
            model={model}
            onLeave={onLeave}
          />
        ))}
        {error ? <Alert className="thread-error">{error}</Alert> : null}
      </div>
    </div>
  );
}

function followEnd(box: HTMLElement, followed: { current: number | null }) {
  box.scrollTop = box.scrollHeight;
  followed.current = box.scrollTop;
}

/** The empty chat's hint and ready questions; a press sends the question as it reads. */
export function Suggestions({
  onPick,
  disabled,
}: {
  onPick: (text: string) => void;
  disabled: boolean;
}) {
  const { t } = useI18n();
  return (
    <div className="suggestions">
      <p className="suggestions-hint">
        {t('Спроси голосом дела — ассистент сам заглянет в календарь, задачи и переписку:')}
      </p>
      <div className="suggestions-list">
        {SUGGESTIONS.map((text) => (
          <button
            key={text}
            type="button"
            className="suggestion"
            disabled={disabled}
            onClick={() => onPick(t(text))}
          >
            {t(text)}
          </button>
        ))}
      </div>
    </div>
  );
}
