import type { OfflineDetail } from '@/api/offline/events';
import { useI18n } from '@/i18n/useI18n';
import { Icon } from '../components/Icon';
import './OfflineBanner.css';

/** Says when the page shows local data, and how many writes still wait for the server. */
export function OfflineBanner({ state }: { state: OfflineDetail }) {
  const { t } = useI18n();
  if (!state.offline && state.queued === 0) return null;
  return (
    <div
      className={`offline-banner${state.offline ? ' is-offline' : ' is-restored'}`}
      role="status"
    >
      <Icon name={state.offline ? 'alert' : 'refresh'} size={14} />
      <span>
        {t(state.offline ? 'Без связи — показываю локальные данные' : 'Связь восстановлена')}
        {state.queued > 0 ? ` · ${t('ждут отправки:')} ${state.queued}` : ''}
      </span>
    </div>
  );
}
