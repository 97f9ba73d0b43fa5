import { Alert } from '@/frame/components/Alert';
import { BusyIcon } from '@/frame/components/Spinner';
import { useConfirm } from '@/frame/components/useConfirm';
import { useI18n } from '@/i18n/useI18n';
import { TEXT_SAVE_FAILED, type Autosave } from '../drafts/useAutosave';
import './DraftStatus.css';

/** The composer's status line: where its draft stands, and what to do about missing files. */
export function DraftStatus({ draft, compact = false }: { draft: Autosave; compact?: boolean }) {
  const { t } = useI18n();
  const confirm = useConfirm();
  let text: string;
  if (draft.missing.length > 0) text = 'Проверьте вложения черновика';
  else if (draft.status === 'saving') text = 'Сохраняю черновик…';
  else if (draft.status === 'saved')
    text = compact ? 'Черновик сохранён' : 'Черновик сохранён на этом устройстве';
  else if (draft.status === 'error') text = 'Черновик не сохранён';
  else text = 'Черновик сохраняется автоматически';

  const remove = async () => {
    const answer = await confirm({
      title: 'Удалить черновик?',
      text: 'Текст и вложения этого черновика будут удалены с устройства.',
      confirmLabel: 'Удалить',
      danger: true,
    });
    if (answer === 'yes') await draft.discard().catch(() => undefined);
  };

  const names = draft.missing.map((file) => file.name).join(', ');
  return (
    <div className="draft-status-block">
      <div className={`draft-status is-${draft.status}`} role="status">
        <BusyIcon
          busy={draft.status === 'saving'}
          name={draft.status === 'error' ? 'alert' : 'check'}
          size={13}
        />
        <span>{t(text)}</span>
        {draft.status === 'saved' || draft.status === 'error' ? (
          <button type="button" className="draft-status-delete" onClick={() => void remove()}>
            {t('Удалить черновик')}
          </button>
        ) : null}
      </div>
      {draft.storeError ? <Alert kind="warning">{t(draft.storeError)}</Alert> : null}
      {draft.status === 'error' ? (
        <Alert kind="error">
          {t(draft.saveError ?? TEXT_SAVE_FAILED)}{' '}
          <button type="button" className="btn btn-secondary draft-retry" onClick={draft.retry}>
            {t('Повторить сохранение')}
          </button>
        </Alert>
      ) : null}
      {draft.missing.length > 0 ? (
        <Alert kind="warning">
          {t('Не удалось восстановить вложения:')} {names}.{' '}
          {t('Прикрепите их заново или подтвердите отправку с текущими вложениями.')}{' '}
          <button
            type="button"
            className="btn btn-secondary draft-retry"
            onClick={draft.acceptMissing}
          >
            {t('Продолжить с текущими вложениями')}
          </button>
        </Alert>
      ) : null}
    </div>
  );
}
