import { useMemo } from 'react';
import { Alert } from '@/frame/components/Alert';
import { Icon } from '@/frame/components/Icon';
import { useI18n } from '@/i18n/useI18n';
import type { DraftContent } from '../drafts/draftTypes';
import { preparationDetails } from './replyRules';
import type { Preparing } from './usePrepare';

/** How the reply came about: the model at work, how it prepared the answer, or a hint. */
export function ReplyPreparation({
  content,
  preparing,
  hasWork,
  onRegenerate,
}: {
  content: DraftContent;
  preparing: Preparing;
  hasWork: boolean;
  onRegenerate: () => void;
}) {
  const { t } = useI18n();
  const meta = content.meta ?? null;
  const details = useMemo(() => preparationDetails(meta), [meta]);
  const manual = content.mode === 'manual' || !content.mode;
  return (
    <>
      <div className="reply-line">
        {preparing.busy ? (
          <span className="reply-status">
            <Icon name="loader" size={13} className="spin" /> {t(preparing.status)}
          </span>
        ) : details.length > 0 ? (
          <details className="reply-details">
            <summary>{t('Как подготовлен ответ')}</summary>
            <span>{details.map((part) => `${t(part.text)}${part.value ?? ''}`).join(' · ')}</span>
          </details>
        ) : (
          <span className="muted">
            {manual && hasWork
              ? t('Свой ответ')
              : t('Опишите, что нужно ответить, или напишите текст сами.')}
          </span>
        )}
        {content.generated && !preparing.busy ? (
          <button type="button" className="btn btn-ghost" onClick={onRegenerate}>
            <Icon name="refresh" size={14} />
            {t('Сгенерировать ответ заново')}
          </button>
        ) : null}
      </div>
      {typeof meta?.adapter_notice === 'string' && meta.adapter_notice ? (
        <Alert kind="error">{meta.adapter_notice}</Alert>
      ) : null}
    </>
  );
}
