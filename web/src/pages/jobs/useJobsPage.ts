import { useCallback, useEffect, useMemo, useState } from 'react';
import { callJson } from '../../api/client';
import { JOBS_EVENT } from '../../frame/layout/useRunningJobs';
import type { JobRun } from '../../frame/components/JobCard';
import { isActive } from '../../frame/components/jobStatus';
import { keepUnchanged, parseJobs } from '../../frame/components/jobRun';
import { usePolling } from '../../hooks/usePolling';
import {
  parseIndexStats,
  parseJobTypes,
  parseLoadedModels,
  sameValues,
  type IndexStats,
  type LoadedModels,
} from './jobsData';

const POLL_MS = 3000;
// A hanging server must not stop the polling: each read gives up after this long.
const READ_TIMEOUT_MS = 10_000;

export const HISTORY_PATH = '/api/jobs?limit=50';

function messageOf(failure: unknown): string {
  return failure instanceof Error ? failure.message : String(failure);
}

export interface JobsPageData {
  /** Null until the first load of the history has ended well. */
  jobs: JobRun[] | null;
  /** The first load of the history has been tried (the skeleton ends then either way). */
  attempted: boolean;
  /** Why the history could not be refreshed; null once it loads again. */
  historyError: string | null;
  types: string[];
  stats: IndexStats | null;
  models: LoadedModels | null;
  /** The moment active runs count their durations to. */
  now: number | null;
  busyTypes: Set<string>;
  refresh: () => void;
}

/** The jobs page's server data, read at mount and every 3 seconds while the page is open. */
export function useJobsPage(): JobsPageData {
  const [jobs, setJobs] = useState<JobRun[] | null>(null);
  const [attempted, setAttempted] = useState(false);
  const [historyError, setHistoryError] = useState<string | null>(null);
  const [types, setTypes] = useState<string[]>([]);
  const [stats, setStats] = useState<IndexStats | null>(null);
  const [models, setModels] = useState<LoadedModels | null>(null);
  const [now, setNow] = useState<number | null>(null);

  const round = useCallback(async (signal: AbortSignal) => {
    const read = <T>(path: string, parse: (answer: unknown) => T) =>
      callJson<unknown>(path, { signal, timeoutMs: READ_TIMEOUT_MS }).then(parse);
    const [history, index, memory] = await Promise.allSettled([
      read(HISTORY_PATH, parseJobs),
      read('/api/jobs/index/stats', parseIndexStats),
      read('/api/models/loaded', parseLoadedModels),
    ]);
    if (signal.aborted) return;
    if (history.status === 'fulfilled') {
      const list = history.value;
      setJobs((previous) => keepUnchanged(previous, list));
      setHistoryError(null);
      if (list.some((job) => isActive(job.status))) setNow(Date.now());
      window.dispatchEvent(new CustomEvent(JOBS_EVENT, { detail: list }));
    } else {
      setHistoryError(messageOf(history.reason));
    }
    setAttempted(true);
    // The figures keep their last values when a read fails.
    if (index.status === 'fulfilled') {
      setStats((previous) => (sameValues(previous, index.value) ? previous : index.value));
    }
    if (memory.status === 'fulfilled') {
      setModels((previous) => (sameValues(previous, memory.value) ? previous : memory.value));
    }
  }, []);

  const refresh = usePolling(round, POLL_MS);

  // The type list is read once; without it there are no launchers, and nothing else breaks.
  useEffect(() => {
    const controller = new AbortController();
    callJson<unknown>('/api/jobs/types', { signal: controller.signal, timeoutMs: READ_TIMEOUT_MS })
      .then((answer) => {
        if (!controller.signal.aborted) setTypes(parseJobTypes(answer));
      })
      .catch(() => {});
    return () => controller.abort();
  }, []);

  const busyTypes = useMemo(
    () => new Set((jobs ?? []).filter((job) => isActive(job.status)).map((job) => job.type)),
    [jobs],
  );

  return { jobs, attempted, historyError, types, stats, models, now, busyTypes, refresh };
}
