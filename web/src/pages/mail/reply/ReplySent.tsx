import { Alert } from '@/frame/components/Alert';
import { useI18n } from '@/i18n/useI18n';
import type { Sent } from '../compose/useSendFlow';

export interface SentReply {
  to: string[];
  /** The server learns a rule from the edits of a prepared answer. */
  learning: boolean;
}

export function ReplySent({ sent, onClose }: { sent: Sent<SentReply>; onClose: () => void }) {
  const { t } = useI18n();
  return (
    <div className="reply-dock is-sent">
      <Alert kind="success">
        <strong>{t('Письмо отправлено')}</strong> · {sent.details.to.join(', ')}
        {sent.details.learning ? (
          <div>{t('Из правки выводится правило — появится в настройках.')}</div>
        ) : null}
        {sent.warning ? <div>{sent.warning}</div> : null}
        {sent.clearError ? <div>{t(sent.clearError)}</div> : null}
      </Alert>
      <button type="button" className="btn btn-ghost" onClick={onClose}>
        {t('Закрыть')}
      </button>
    </div>
  );
}
