import { useRef, useState } from 'react';
import { fetchJobs, isActive, sameRuns, type Job } from '@/api/resources/jobs';
import { useInterval } from '@/hooks/useInterval';
import { useLatestRequest } from '@/hooks/useLatestRequest';
import { useWindowEvent } from '@/hooks/useWindowEvent';

const REFRESH_MS = 4000;

/** Names the window event with which a page that has just read the job list shares it. */
export const JOBS_EVENT = 'morvessa:jobs';

/**
 * Jobs the server is running or about to run, refreshed every 4 s; failures keep the last list.
 * A page that reads the list itself shares it through the window event, so both show one run,
 * and while its lists keep coming the widget sends no reads of its own.
 */
export function useRunningJobs(): Job[] {
  const [jobs, setJobs] = useState<Job[]>([]);
  const begin = useLatestRequest();
  const sharedAt = useRef(Number.NEGATIVE_INFINITY);
  const show = (list: Job[]) => {
    const next = list.filter(isActive);
    setJobs((previous) => (sameRuns(previous, next) ? previous : next));
  };
  useWindowEvent<CustomEvent<Job[]>>(JOBS_EVENT, (event) => {
    if (!Array.isArray(event.detail)) return;
    // A load already under way is older than this list and must not replace it.
    begin();
    sharedAt.current = Date.now();
    show(event.detail);
  });
  useInterval(() => {
    if (Date.now() - sharedAt.current < REFRESH_MS) return;
    const isLatest = begin();
    fetchJobs(10)
      .then((answer) => {
        if (isLatest()) show(answer);
      })
      .catch(() => {});
  }, REFRESH_MS);
  return jobs;
}
