import { useEffect, useState } from 'react';
import { OFFLINE_EVENT, type OfflineDetail } from '@/api/offline/events';
import { replayQueue } from '@/api/offline/replay';
import { queuedCount } from '@/api/offline/store';
import { useWindowEvent } from '@/hooks/useWindowEvent';

/**
 * Whether the server answers, and how many writes wait for it: from the client's reports and
 * the browser's own online and offline events (coming online also replays the queue).
 */
export function useConnection(): OfflineDetail {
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
      setState({ offline: detail.offline, queued: Number(detail.queued) || 0 });
    }
  });
  useWindowEvent('offline', () => setState((current) => ({ ...current, offline: true })));
  useWindowEvent('online', () => {
    setState((current) => ({ ...current, offline: false }));
    void replayQueue();
  });
  return state;
}
