import { useLayoutEffect, useRef, type ReactNode } from 'react';
import { useI18n } from '../../i18n/useI18n';
import { Alert } from '../components/Alert';
import type { ThreadMessage } from './answer';
import { MessageItem } from './MessageItem';

export const SUGGESTIONS = [
  'Что у меня сегодня?',
  'Что горит в задачах?',
  'Сколько писем без ответа?',
  'Что писало управление образования о графике пробного ОГЭ?',
];

// How close to the end (in pixels) still counts as reading the end of the thread.
const PINNED_SLACK = 48;

export interface ThreadProps {
  messages: ThreadMessage[];
  model: string | null;
  error: string | null;
  /** Shown when the thread has no messages. */
  empty: ReactNode;
  onLeave?: () => void;
}

/**
 * The messages of the open session. It follows the end as messages change, unless the user
 * scrolled up to read while an answer streams.
 */
export function Thread({ messages, model, error, empty, onLeave }: ThreadProps) {
  const scroller = useRef<HTMLDivElement>(null);
  const pinned = useRef(true);
  const count = useRef(0);

  useLayoutEffect(() => {
    const box = scroller.current;
    // A new message (the user's own, or another session) brings the end back into view.
    if (messages.length !== count.current) pinned.current = true;
    count.current = messages.length;
    if (box && pinned.current) box.scrollTop = box.scrollHeight;
  }, [messages, error]);

  return (
    <div
      ref={scroller}
      className="thread"
      onScroll={(event) => {
        const box = event.currentTarget;
        pinned.current = box.scrollHeight - box.scrollTop - box.clientHeight < PINNED_SLACK;
      }}
    >
      {messages.length === 0 ? empty : null}
      {messages.map((message) => (
        <MessageItem key={message.id} message={message} model={model} onLeave={onLeave} />
      ))}
      {error ? <Alert className="thread-error">{error}</Alert> : null}
    </div>
  );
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
