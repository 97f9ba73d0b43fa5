import { useState } from 'react';
import { callJson } from '../../api/client';
import { useInterval, useWindowEvent } from './useInterval';
import { useLatestRequest } from './useLatestRequest';

export interface RunningJob {
  id: string | number;
  type: string;
  status: string;
  message?: string | null;
  progress_current?: number | null;
  progress_total?: number | null;
}

const REFRESH_MS = 4000;

function isRunningJob(value: unknown): value is RunningJob {
  if (!value || typeof value !== 'object') return false;
  const job = value as Record<string, unknown>;
  return (
    (typeof job.id === 'string' || typeof job.id === 'number') &&
    typeof job.type === 'string' &&
    (job.status === 'running' || job.status === 'queued')
  );
}

/** The job as the sidebar draws it: a message that is not a text is left out. */
function withTextMessage(job: RunningJob): RunningJob {
  return typeof job.message === 'string' ? job : { ...job, message: null };
}

/** Names the window event with which a page that has just read the job list shares it. */
export const JOBS_EVENT = 'morvessa:jobs';

/**
 * Jobs the server is running or about to run, refreshed every 4 s; failures keep the last list.
 * A page that reads the list itself shares it through the window event, so both show one run.
 */
export function useRunningJobs(): RunningJob[] {
  const [jobs, setJobs] = useState<RunningJob[]>([]);
  const begin = useLatestRequest();
  useWindowEvent<CustomEvent<unknown>>(JOBS_EVENT, (event) => {
    if (!Array.isArray(event.detail)) return;
    // A load already under way is older than this list and must not replace it.
    begin();
    const next = event.detail.filter(isRunningJob).map(withTextMessage);
    setJobs((previous) => (JSON.stringify(previous) === JSON.stringify(next) ? previous : next));
  });
  useInterval(() => {
    const isLatest = begin();
    callJson<unknown>('/api/jobs?limit=10')
      .then((answer) => {
        if (Array.isArray(answer) && isLatest()) {
          setJobs(answer.filter(isRunningJob).map(withTextMessage));
        }
      })
      .catch(() => {});
  }, REFRESH_MS);
  return jobs;
}
