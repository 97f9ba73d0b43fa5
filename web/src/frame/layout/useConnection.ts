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
      const queued = Number(detail.queued) || 0;
      // Every answer announces itself; the layout redraws only when what it says changes.
      setState((current) =>
        current.offline === detail.offline && current.queued === queued
          ? current
          : { offline: detail.offline, queued },
      );
    }
  });
  useWindowEvent('offline', () =>
    setState((current) => (current.offline ? current : { ...current, offline: true })),
  );
  useWindowEvent('online', () => {
    setState((current) => (current.offline ? { ...current, offline: false } : current));
    void replayQueue();
  });
  return state;
}
