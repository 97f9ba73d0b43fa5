import { Icon } from '@/frame/components/Icon';
import { useI18n } from '@/i18n/useI18n';
import { SendButton } from '../compose/SendButton';
import type { DraftContent } from '../drafts/draftTypes';

/** The dock's last row: the check before sending, learning from the edits, and sending. */
export function ReplyActions({
  content,
  update,
  busy,
  checking,
  sending,
  canSend,
  onCheck,
  onSend,
}: {
  content: DraftContent;
  update: (patch: Partial<DraftContent>) => void;
  busy: boolean;
  checking: boolean;
  sending: boolean;
  canSend: boolean;
  onCheck: () => void;
  onSend: () => void;
}) {
  const { t } = useI18n();
  return (
    <div className="reply-actions">
      <button
        type="button"
        className="btn btn-secondary"
        disabled={busy || checking || content.body.trim() === ''}
        onClick={onCheck}
      >
        <Icon
          name={checking ? 'loader' : 'check'}
          size={14}
          className={checking ? 'spin' : undefined}
        />
        {t('Верификация')}
      </button>
      {content.generated ? (
        <label
          className="reply-remember"
          title={t('Из разницы с черновиком выводится правило для будущих ответов')}
        >
          <input
            type="checkbox"
            checked={content.remember !== false}
            onChange={(event) => update({ remember: event.target.checked })}
          />
          {t('Учесть мои правки')}
        </label>
      ) : null}
      <SendButton sending={sending} disabled={!canSend} onSend={onSend} className="reply-send">
        {sending ? t('Отправляю…') : t('Отправить')}
      </SendButton>
    </div>
  );
}
