import { memo, useSyncExternalStore } from 'react';
import { useI18n } from '@/i18n/useI18n';
import { Alert } from '@/frame/components/Alert';
import { Icon } from '@/frame/components/Icon';
import { AnswerText } from './AnswerText';
import { DraftCard, Sources } from './AnswerExtras';
import type { ThreadMessage } from './answer';
import { downloadAnswer } from './download';
import { FileChip } from './FileChips';
import type { LiveAnswer } from './live';

export interface MessageItemProps {
  message: ThreadMessage;
  model: string | null;
  onLeave?: () => void;
}

/** One message of the thread: the user's text as typed, or the assistant's Markdown answer. */
export const MessageItem = memo(function MessageItem({
  message,
  model,
  onLeave,
}: MessageItemProps) {
  const { t } = useI18n();
  const mine = message.role === 'user';
  const streaming = message.streaming === true;
  const finished = !mine && !streaming && message.content !== '';
  return (
    <article
      className={`message ${mine ? 'is-user' : 'is-assistant'}`}
      data-streaming={streaming || undefined}
    >
      <div className="message-avatar" aria-hidden="true">
        <Icon name={mine ? 'user' : 'spark'} size={15} />
      </div>
      <div className="message-main">
        <div className="message-role">{mine ? t('Вы') : model || 'Morvessa'}</div>
        {mine ? (
          <div className="message-plain">{message.content}</div>
        ) : message.content !== '' ? (
          <AnswerText text={message.content} streaming={streaming} />
        ) : null}
        {streaming && message.status ? (
          <div className="message-status" role="status">
            <Icon name="loader" size={14} className="spin" />
            <span>{t(message.status)}</span>
          </div>
        ) : streaming ? (
          <span className="message-caret" aria-hidden="true" />
        ) : null}
        {message.attachments.length > 0 ? (
          <div className="message-files">
            {message.attachments.map((file, index) => (
              <FileChip
                key={index}
                name={file.name}
                type={file.kind === 'image' ? 'image/' : file.content_type}
                size={file.size}
              />
            ))}
          </div>
        ) : null}
        {message.artifact?.kind === 'draft' ? (
          <DraftCard draft={message.artifact} onLeave={onLeave} />
        ) : null}
        {message.sources.length > 0 ? (
          <Sources sources={message.sources} onLeave={onLeave} />
        ) : null}
        {message.error ? <Alert className="message-error">{message.error}</Alert> : null}
        {finished ? (
          <button
            type="button"
            className="btn btn-ghost message-download"
            title={t('Скачать ответ как Markdown')}
            onClick={() => downloadAnswer(message.content, message.created_at)}
          >
            <Icon name="download" size={14} />
            {t('Скачать ответ')}
          </button>
        ) : null}
      </div>
    </article>
  );
});

const still = () => () => {};

/**
 * A message of the thread. The answer being streamed follows its live store and re-renders
 * with each published change; the same component then shows it finished, so the blocks
 * already drawn stay as they are.
 */
export function ThreadItem({
  message,
  live,
  ...props
}: MessageItemProps & { live: LiveAnswer | null }) {
  const shown = useSyncExternalStore(live?.subscribe ?? still, live ? live.get : () => message);
  return <MessageItem message={shown} {...props} />;
}
