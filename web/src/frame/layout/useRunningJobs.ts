import { useState } from 'react';
import { callJson } from '@/api/client';
import { useInterval } from '@/hooks/useInterval';
import { useLatestRequest } from '@/hooks/useLatestRequest';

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

/** Jobs the server is running or about to run, refreshed every 4 s; failures keep the last list. */
export function useRunningJobs(): RunningJob[] {
  const [jobs, setJobs] = useState<RunningJob[]>([]);
  const begin = useLatestRequest();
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
