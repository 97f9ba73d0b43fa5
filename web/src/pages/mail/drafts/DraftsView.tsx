import { useState } from 'react';
import { Link } from 'react-router-dom';
import { Alert } from '@/frame/components/Alert';
import { EmptyState } from '@/frame/components/EmptyState';
import { Icon } from '@/frame/components/Icon';
import { Skeleton } from '@/frame/components/Skeleton';
import { useConfirm } from '@/frame/components/useConfirm';
import { formatShortDate } from '@/frame/format/dates';
import { useI18n } from '@/i18n/useI18n';
import { deleteDraft } from './draftStore';
import type { DraftRecord } from './draftTypes';
import type { DraftList } from './useDraftList';
import './DraftsView.css';

const KIND_LABEL = { compose: 'Новое письмо', reply: 'Ответ', forward: 'Пересылка' };

function linkOf(draft: DraftRecord): string {
  if (draft.kind === 'compose') return `/mail/new?draft=${encodeURIComponent(draft.id)}`;
  return `/mail/${draft.emailId}?${draft.kind === 'reply' ? 'reply' : 'forward'}=1`;
}

export function DraftsView({ scope, list }: { scope: string | null; list: DraftList }) {
  const { t } = useI18n();
  const confirm = useConfirm();
  const [error, setError] = useState<string | null>(null);

  const remove = async (draft: DraftRecord) => {
    const subject = draft.subject.trim() || draft.sourceSubject?.trim() || t('Без темы');
    const answer = await confirm({
      title: 'Удалить черновик?',
      text: subject,
      confirmLabel: 'Удалить',
      danger: true,
    });
    if (answer !== 'yes' || !scope) return;
    setError(null);
    try {
      await deleteDraft(scope, draft.id).written;
    } catch {
      setError('Не удалось удалить черновик. Повторите попытку.');
    }
  };

  return (
    <div className="drafts-view">
      <header className="drafts-head">
        <h1>
          {t('Черновики')} · {list.drafts.length}
        </h1>
        <button type="button" className="btn btn-secondary" onClick={list.reload}>
          <Icon name="refresh" size={14} />
          {t('Обновить')}
        </button>
      </header>
      <p className="drafts-note">
        {t(
          'Сохраняются автоматически на этом устройстве, включая форматирование и прикреплённые файлы. Нажмите на черновик, чтобы продолжить.',
        )}
      </p>
      {list.error ? <Alert kind="error">{t(list.error)}</Alert> : null}
      {error ? <Alert kind="error">{t(error)}</Alert> : null}
      {!list.loaded ? (
        <div className="drafts-loading">
          <Skeleton height={64} />
          <Skeleton height={64} />
        </div>
      ) : list.drafts.length === 0 ? (
        <EmptyState
          icon="edit"
          title="Черновиков пока нет"
          text="Начните новое письмо, ответ или пересылку — они сохранятся здесь."
        />
      ) : (
        <ul className="drafts-list">
          {list.drafts.map((draft) => {
            const recipients =
              draft.to.length > 0 ? draft.to.join(', ') : t('Адресат пока не выбран');
            const text = draft.body.trim() || draft.instruction?.trim() || t('Без текста');
            const files = draft.files?.length ?? 0;
            return (
              <li key={draft.key} className="draft-row">
                <Link to={linkOf(draft)} className="draft-link">
                  <div className="draft-top">
                    <span className={`badge draft-kind is-${draft.kind}`}>
                      {t(KIND_LABEL[draft.kind])}
                    </span>
                    <span className="draft-date">{formatShortDate(draft.updatedAt)}</span>
                  </div>
                  <div className="draft-subject">
                    {draft.subject.trim() || draft.sourceSubject?.trim() || t('Без темы')}
                  </div>
                  <div className="draft-recipients">{recipients}</div>
                  <div className="draft-text">
                    {text}
                    {files > 0 ? `${t(' · Вложений: ')}${files}` : ''}
                  </div>
                </Link>
                <button
                  type="button"
                  className="btn btn-ghost btn-icon draft-delete"
                  title={t('Удалить черновик')}
                  aria-label={t('Удалить черновик')}
                  onClick={() => void remove(draft)}
                >
                  <Icon name="trash" size={15} />
                </button>
              </li>
            );
          })}
        </ul>
      )}
    </div>
  );
}
