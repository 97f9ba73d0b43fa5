// The mailbox synchronisation job: read at mount, started on demand, polled while it runs.

import { useCallback, useEffect, useRef, useState } from 'react';
import { latestSyncJob, startSync } from '../mailApi';
import { isActive, type Job } from '@/api/resources/jobs';
import { errorMessage } from '@/lib/errorMessage';

const POLL_MS = 3000;

export interface Sync {
  job: Job | null;
  syncing: boolean;
  error: string | null;
  start: () => void;
}

export function useSync(onTick: () => void): Sync {
  const [job, setJob] = useState<Job | null>(null);
  const [error, setError] = useState<string | null>(null);
  const tick = useRef(onTick);
  useEffect(() => {
    tick.current = onTick;
  });

  useEffect(() => {
    let live = true;
    latestSyncJob().then(
      (found) => live && setJob(found),
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, []);

  const syncing = job !== null && isActive(job);
  useEffect(() => {
    if (!syncing) return;
    const timer = setInterval(() => {
      latestSyncJob().then(
        (found) => {
          setJob(found);
          tick.current();
        },
        () => undefined,
      );
    }, POLL_MS);
    return () => clearInterval(timer);
  }, [syncing]);

  const start = useCallback(() => {
    setError(null);
    startSync().then(setJob, (failure: unknown) => setError(errorMessage(failure)));
  }, []);

  return { job, syncing, error, start };
}
