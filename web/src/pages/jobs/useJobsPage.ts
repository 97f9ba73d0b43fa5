import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import {
  fetchIndexStats,
  fetchJobs,
  fetchJobTypes,
  isActive,
  keepUnchanged,
  type IndexStats,
  type Job,
} from '@/api/resources/jobs';
import { fetchLoadedModels, type LoadedModels } from '@/api/resources/models';
import { JOBS_EVENT } from '@/frame/layout/useRunningJobs';
import { usePolling } from '@/hooks/usePolling';
import { errorMessage } from '@/lib/errorMessage';
import { sameValues } from './jobsData';

const POLL_MS = 3000;
// A hanging server must not stop the polling: each read gives up after this long.
const READ_TIMEOUT_MS = 10_000;
const HISTORY_LIMIT = 50;

export interface JobsPageData {
  /** Null until the history has loaded once. */
  jobs: Job[] | null;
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
  const [jobs, setJobs] = useState<Job[] | null>(null);
  const [attempted, setAttempted] = useState(false);
  const [historyError, setHistoryError] = useState<string | null>(null);
  const [types, setTypes] = useState<string[]>([]);
  const [stats, setStats] = useState<IndexStats | null>(null);
  const [models, setModels] = useState<LoadedModels | null>(null);
  const [now, setNow] = useState<number | null>(null);
  const shown = useRef<Job[] | null>(null);

  const round = useCallback(async (signal: AbortSignal) => {
    const options = { signal, timeoutMs: READ_TIMEOUT_MS };
    const [history, index, memory] = await Promise.allSettled([
      fetchJobs(HISTORY_LIMIT, options),
      fetchIndexStats(options),
      fetchLoadedModels(options),
    ]);
    if (signal.aborted) return;
    if (history.status === 'fulfilled') {
      const list = keepUnchanged(shown.current, history.value);
      setHistoryError(null);
      if (list !== shown.current) {
        shown.current = list;
        setJobs(list);
      }
      // The sidebar shows the same runs from this list, and reads none itself meanwhile.
      window.dispatchEvent(new CustomEvent(JOBS_EVENT, { detail: list }));
      if (list.some(isActive)) setNow(Date.now());
    } else {
      setHistoryError(errorMessage(history.reason));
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
    fetchJobTypes({ signal: controller.signal, timeoutMs: READ_TIMEOUT_MS })
      .then((names) => {
        if (!controller.signal.aborted) setTypes(names);
      })
      .catch(() => {});
    return () => controller.abort();
  }, []);

  const busyTypes = useMemo(
    () => new Set((jobs ?? []).filter(isActive).map((job) => job.type)),
    [jobs],
  );

  return { jobs, attempted, historyError, types, stats, models, now, busyTypes, refresh };
}
