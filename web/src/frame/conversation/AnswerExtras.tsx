import { Link, useNavigate } from 'react-router-dom';
import type { ChatArtifact, ChatSource } from '@/api/resources/chat';
import { useI18n } from '@/i18n/useI18n';
import { formatShortDate } from '@/frame/format/dates';
import { Icon } from '@/frame/components/Icon';

/** The letters an answer rests on, each a link into the mail. */
export function Sources({ sources, onLeave }: { sources: ChatSource[]; onLeave?: () => void }) {
  const { t } = useI18n();
  return (
    <div className="answer-sources">
      <div className="answer-sources-head">{t('Источники')}</div>
      <ol className="answer-sources-list">
        {sources.map((source) => (
          <li key={`${source.number}|${source.email_id}`}>
            <Link to={`/mail/${encodeURIComponent(source.email_id)}`} onClick={onLeave}>
              <span className="answer-source-number">{source.number}</span>
              <span className="answer-source-subject">{source.subject || t('(без темы)')}</span>
              <span className="answer-source-meta">
                {source.sender || t('неизвестно')}
                {source.date ? ` · ${formatShortDate(source.date)}` : ''}
              </span>
            </Link>
          </li>
        ))}
      </ol>
    </div>
  );
}

/** A letter the assistant drafted, opened in the new-letter composer with its fields filled. */
export function DraftCard({ draft, onLeave }: { draft: ChatArtifact; onLeave?: () => void }) {
  const { t } = useI18n();
  const navigate = useNavigate();
  return (
    <div className="draft-card">
      <div className="draft-card-icon">
        <Icon name="mail" size={16} />
      </div>
      <div className="draft-card-text">
        <div className="draft-card-title">
          {t('Черновик письма')} · {draft.to || '—'}
        </div>
        <div className="draft-card-subject">
          {t('Тема:')} {draft.subject || t('(без темы)')}
        </div>
      </div>
      <button
        type="button"
        className="btn btn-secondary"
        onClick={() => {
          onLeave?.();
          navigate('/mail/new', {
            state: {
              draft: { to: draft.to, subject: draft.subject, body: draft.body, text: draft.text },
            },
          });
        }}
      >
        {t('Открыть в почте')}
      </button>
    </div>
  );
}
