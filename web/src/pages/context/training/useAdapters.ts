import { useCallback, useEffect, useRef, useState } from 'react';
import { fetchOverview, fetchRun, type AdapterOverview, type Run } from '@/api/resources/training';
import { loadFailureText } from './trainingRules';

const AGAIN_MS = 5000;
const RUNNING = new Set(['pending', 'preparing', 'training', 'evaluating']);

/**
 * The adapter overview, loaded again 5 s after each attempt ends, and the selected run,
 * loaded whenever the selection or its status changes (and with each overview while it
 * trains) and retried every 5 s after a failure.
 */
export function useAdapters() {
  const [overview, setOverview] = useState<AdapterOverview | null>(null);
  const [selectedId, setSelectedId] = useState<string | null>(null);
  const [run, setRun] = useState<Run | null>(null);
  const [runRefresh, setRunRefresh] = useState(0);
  const [loadError, setLoadError] = useState<string | null>(null);
  const [loading, setLoading] = useState(false);
  const [manualRetries, setManualRetries] = useState(0);
  const [overviewLoads, setOverviewLoads] = useState(0);
  const live = useRef(true);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const latest = useRef(0);
  const again = useRef<() => void>(() => {});

  const loadOverview = useCallback(() => {
    clearTimeout(timer.current);
    const request = ++latest.current;
    setLoading(true);
    fetchOverview()
      .then((loaded) => {
        if (!live.current || request !== latest.current) return;
        setOverview(loaded);
        setOverviewLoads((n) => n + 1);
        setLoadError(null);
        setSelectedId((selected) =>
          selected !== null && loaded.runs.some((r) => r.id === selected)
            ? selected
            : (loaded.runs[0]?.id ?? null),
        );
      })
      .catch((failure: unknown) => {
        if (live.current && request === latest.current) setLoadError(loadFailureText(failure));
      })
      .finally(() => {
        if (!live.current || request !== latest.current) return;
        setLoading(false);
        timer.current = setTimeout(() => again.current(), AGAIN_MS);
      });
  }, []);

  useEffect(() => {
    again.current = loadOverview;
    live.current = true;
    // The first load starts from the timer too, so every load begins outside a render pass.
    timer.current = setTimeout(() => again.current(), 0);
    return () => {
      live.current = false;
      clearTimeout(timer.current);
    };
  }, [loadOverview]);

  const selectedStatus = overview?.runs.find((r) => r.id === selectedId)?.status ?? null;
  // A run in progress is read again with every overview, so its steps move; once it has
  // stopped it is read only when its status changes.
  const progressTick = selectedStatus !== null && RUNNING.has(selectedStatus) ? overviewLoads : 0;

  useEffect(() => {
    if (selectedId === null) return;
    let wanted = true;
    let retry: ReturnType<typeof setTimeout> | undefined;
    const attempt = () => {
      fetchRun(selectedId)
        .then((loaded) => {
          if (!wanted) return;
          setRun(loaded);
          setLoadError(null);
        })
        .catch((failure: unknown) => {
          if (!wanted) return;
          setLoadError(loadFailureText(failure));
          retry = setTimeout(attempt, AGAIN_MS);
        });
    };
    attempt();
    return () => {
      wanted = false;
      clearTimeout(retry);
    };
  }, [selectedId, selectedStatus, runRefresh, progressTick]);

  const retryNow = () => {
    setManualRetries((n) => n + 1);
    loadOverview();
    setRunRefresh((n) => n + 1);
  };

  // After an action: the overview at once, and the run when the answer carried none.
  const afterAction = (answer?: Run | null) => {
    if (answer) setRun(answer);
    else setRunRefresh((n) => n + 1);
    loadOverview();
  };

  return {
    overview,
    selectedId,
    select: setSelectedId,
    run: run && run.id === selectedId ? run : null,
    setRun,
    loadError,
    loading,
    manualRetries,
    retryNow,
    afterAction,
    reload: loadOverview,
  };
}

export type AdaptersState = ReturnType<typeof useAdapters>;
