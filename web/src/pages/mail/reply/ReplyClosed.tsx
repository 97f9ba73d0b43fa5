import { Icon } from '@/frame/components/Icon';
import { useI18n } from '@/i18n/useI18n';
import type { ReplyStart } from './useReplyKeys';

/** The folded dock: the ways to start a reply, with their keys. */
export function ReplyClosed({
  hasWork,
  caseSource,
  onStart,
  onInstruction,
}: {
  hasWork: boolean;
  caseSource: boolean;
  onStart: (what: ReplyStart) => void;
  onInstruction: () => void;
}) {
  const { t } = useI18n();
  return (
    <div className="reply-dock is-closed">
      <button type="button" className="btn btn-primary" onClick={() => onStart('manual')}>
        <Icon name="reply" size={15} />
        {hasWork ? t('Продолжить черновик') : t('Просто ответить')}
        <kbd>R</kbd>
      </button>
      {caseSource ? (
        <button type="button" className="btn btn-secondary" onClick={() => onStart('case')}>
          {t('Ответ по обращению')}
          <kbd>O</kbd>
        </button>
      ) : null}
      <button type="button" className="btn btn-secondary" onClick={() => onStart('ai')}>
        <Icon name="spark" size={15} />
        {t('Ответ ИИ')}
        <kbd>A</kbd>
      </button>
      <button type="button" className="btn btn-ghost" onClick={onInstruction}>
        {t('По инструкции')}
      </button>
    </div>
  );
}
