import { useCallback, useRef } from 'react';
import type { ChatMode } from '@/api/resources/chat';
import { useI18n } from '@/i18n/useI18n';
import { Alert } from '@/frame/components/Alert';
import { EmptyState } from '@/frame/components/EmptyState';
import type { IconName } from '@/frame/components/Icon';
import { Composer } from './Composer';
import { ModelSelect } from './ModelSelect';
import { isCloudModel } from './models';
import { SessionRail, sessionTitle } from './SessionRail';
import { Suggestions, Thread } from './Thread';
import { useConversation } from './useConversation';
import { useModels } from './useModels';
import './Conversation.css';

export interface ConversationProps {
  mode: ChatMode;
  /** The ask window's form: no session rail, a session of its own at once. */
  compact?: boolean;
  newLabel?: string;
  placeholder: string;
  emptyIcon?: IconName;
  emptyTitle: string;
  emptyText: string;
  /** Called when a link of the conversation leads elsewhere in the application. */
  onLeave?: () => void;
}

/**
 * A conversation with the assistant: sessions, the model, the thread and the composer. A
 * change of mode starts over, since the open session belongs to the other mode.
 */
export function Conversation(props: ConversationProps) {
  return <ModeConversation key={props.mode} {...props} />;
}

function ModeConversation({
  mode,
  compact = false,
  newLabel = 'Новый чат',
  placeholder,
  emptyIcon = 'spark',
  emptyTitle,
  emptyText,
  onLeave,
}: ConversationProps) {
  const { t } = useI18n();
  const chat = useConversation(mode, compact);
  const { models, error: modelsError } = useModels();
  const input = useRef<HTMLTextAreaElement | null>(null);
  const focusInput = useCallback(() => input.current?.focus(), []);
  const { open, newSession, send: sendMessage } = chat;

  // Whatever sent it (the box, a suggestion, dictation), the input has the focus afterwards.
  const send = useCallback(
    async (text: string, files: File[]) => {
      const unsent = await sendMessage(text, files);
      focusInput();
      return unsent;
    },
    [sendMessage, focusInput],
  );

  const startNew = useCallback(async () => {
    await newSession();
    focusInput();
  }, [newSession, focusInput]);

  // The list reloads after each answer and carries the title the first question gave.
  const title = sessionTitle(
    chat.sessions.find((s) => s.id === open?.id)?.title || open?.title,
    newLabel,
    t,
  );
  const modelName = models.find((m) => m.name === open?.model)?.display_name ?? open?.model ?? null;

  const empty = (
    <div className="thread-empty">
      <EmptyState icon={emptyIcon} title={emptyTitle} text={emptyText} />
      {mode === 'chat' ? (
        <Suggestions disabled={!open || chat.answering} onPick={(text) => void send(text, [])} />
      ) : null}
    </div>
  );

  return (
    <div className={`conversation${compact ? ' is-compact' : ''}`}>
      {compact ? null : (
        <SessionRail
          sessions={chat.sessions}
          error={chat.sessionsError}
          openId={open?.id ?? null}
          newLabel={newLabel}
          onNew={() => void startNew()}
          onOpen={(id) => void chat.openSession(id)}
          onDelete={(id) => void chat.removeSession(id)}
        />
      )}
      <section className="conversation-main">
        {open ? (
          <>
            <header className="conversation-head">
              {compact ? null : <h2 className="conversation-title">{title}</h2>}
              <ModelSelect
                models={models}
                mode={mode}
                value={open.model}
                disabled={chat.answering}
                onChange={(model) => void chat.changeModel(model)}
              />
            </header>
            {modelsError ? (
              <Alert>
                {t('Не удалось получить список моделей:')} {modelsError}
              </Alert>
            ) : null}
            {isCloudModel(open.model, models) ? (
              <Alert kind="warning" className="cloud-warning">
                {t(
                  'Облачный чат: наружу уходят только сообщения этой беседы и файлы, которые вы приложите здесь. Почта, календарь и задачи недоступны модели.',
                )}
              </Alert>
            ) : null}
            <Thread
              key={open.id}
              messages={open.messages}
              live={chat.live}
              model={modelName}
              error={chat.error}
              empty={chat.loading ? null : empty}
              onLeave={onLeave}
            />
          </>
        ) : (
          <div className="conversation-none">
            {chat.error ? <Alert>{chat.error}</Alert> : null}
            <EmptyState
              icon={emptyIcon}
              title={emptyTitle}
              text={emptyText}
              action={
                <button type="button" className="btn btn-primary" onClick={() => void startNew()}>
                  {t(newLabel)}
                </button>
              }
            />
          </div>
        )}
        <Composer
          placeholder={placeholder}
          blocked={!open || chat.answering}
          answering={chat.answering}
          compact={compact}
          onSend={send}
          inputRef={input}
        />
      </section>
    </div>
  );
}
