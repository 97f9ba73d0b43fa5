import { useEffect, useRef } from 'react';
import { useI18n } from '@/i18n/useI18n';
import { Icon } from '../components/Icon';
import { Conversation } from '../conversation/Conversation';
import './AskWindow.css';

/**
 * A quick conversation with the assistant over the current page. Leaving it (closing, or
 * following a link out of it) ends a streaming answer.
 */
export default function AskWindow({ onClose }: { onClose: () => void }) {
  const { t } = useI18n();
  const closeButton = useRef<HTMLButtonElement>(null);

  useEffect(() => {
    closeButton.current?.focus();
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') {
        event.preventDefault();
        onClose();
      }
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [onClose]);

  return (
    <div
      className="ask-backdrop"
      onMouseDown={(event) => {
        if (event.target === event.currentTarget) onClose();
      }}
    >
      <div className="ask-window" role="dialog" aria-modal="true" aria-labelledby="ask-title">
        <header className="ask-head">
          <span className="ask-head-icon">
            <Icon name="spark" size={16} />
          </span>
          <h2 id="ask-title" className="ask-title">
            {t('Попроси Morvessa')}
          </h2>
          <button
            ref={closeButton}
            type="button"
            className="btn btn-ghost btn-icon"
            title={t('Закрыть')}
            aria-label={t('Закрыть')}
            onClick={onClose}
          >
            <Icon name="close" size={16} />
          </button>
        </header>
        <div className="ask-body">
          <Conversation
            mode="chat"
            compact
            placeholder="Скажи или напиши: поставь задачу, что у меня сегодня…"
            emptyTitle="Начни разговор"
            emptyText="Morvessa посмотрит календарь, задачи и почту сам."
            onLeave={onClose}
          />
        </div>
      </div>
    </div>
  );
}
