import { useEffect, useState } from 'react';
import { OFFLINE_EVENT, type OfflineDetail } from '@/api/offline/events';
import { replayQueue } from '@/api/offline/replay';
import { queuedCount } from '@/api/offline/store';
import { useI18n } from '@/i18n/useI18n';
import { Icon } from '../components/Icon';
import { useWindowEvent } from '@/hooks/useWindowEvent';
import './OfflineBanner.css';

/** Says when the page shows local data, and how many writes still wait for the server. */
export function OfflineBanner() {
  const { t } = useI18n();
  const [state, setState] = useState<OfflineDetail>(() => ({
    offline: typeof navigator !== 'undefined' && navigator.onLine === false,
    queued: 0,
  }));

  useEffect(() => {
    let alive = true;
    queuedCount()
      .then((queued) => {
        if (alive && queued > 0) setState((current) => ({ ...current, queued }));
      })
      .catch(() => {});
    return () => {
      alive = false;
    };
  }, []);

  useWindowEvent<CustomEvent<OfflineDetail>>(OFFLINE_EVENT, (event) => {
    const detail = event.detail;
    if (detail && typeof detail.offline === 'boolean') {
      const queued = Number(detail.queued) || 0;
      // Every answer announces itself; the banner redraws only when what it says changes.
      setState((current) =>
        current.offline === detail.offline && current.queued === queued
          ? current
          : { offline: detail.offline, queued },
      );
    }
  });
  useWindowEvent('offline', () => setState((current) => ({ ...current, offline: true })));
  useWindowEvent('online', () => {
    setState((current) => ({ ...current, offline: false }));
    void replayQueue();
  });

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
