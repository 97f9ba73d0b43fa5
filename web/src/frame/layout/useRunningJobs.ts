import { useState } from 'react';
import { fetchJobs, isActive, type Job } from '@/api/resources/jobs';
import { useInterval } from '@/hooks/useInterval';
import { useLatestRequest } from '@/hooks/useLatestRequest';

const REFRESH_MS = 4000;

/** Jobs the server is running or about to run, refreshed every 4 s; failures keep the last list. */
export function useRunningJobs(): Job[] {
  const [jobs, setJobs] = useState<Job[]>([]);
  const begin = useLatestRequest();
  useInterval(() => {
    const isLatest = begin();
    fetchJobs(10)
      .then((answer) => {
        if (isLatest()) setJobs(answer.filter(isActive));
      })
      .catch(() => {});
  }, REFRESH_MS);
  return jobs;
}
