import { useCallback, useEffect, useRef, useState } from 'react';
import {
  fetchCaseStats,
  fetchIncoming,
  fetchPairs,
  setPairHidden,
  startCasesRebuild,
  type CasePair,
  type CaseStats,
  type IncomingRequest,
} from '@/api/resources/cases';
import { errorMessage } from '@/lib/errorMessage';
import { appendPage } from './casesRules';

export interface CasesPageState {
  incoming: IncomingRequest[] | null;
  pairs: CasePair[] | null;
  stats: CaseStats | null;
  error: string | null;
  loadingMore: boolean;
  /** A further page came back empty although the figures promise more. */
  exhausted: boolean;
  startingRebuild: boolean;
  /** The rebuild started from this page: the run's id when the server named it, else null. */
  rebuildStarted: { runId: string | number | null } | null;
  showMore: () => void;
  switchPair: (pair: CasePair) => void;
  rebuild: () => void;
  /** Reads the base and its figures again, after the rebuild has ended. */
  reloadBase: () => void;
}

export function useCasesPage(): CasesPageState {
  const [incoming, setIncoming] = useState<IncomingRequest[] | null>(null);
  const [pairs, setPairs] = useState<CasePair[] | null>(null);
  const [stats, setStats] = useState<CaseStats | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [loadingMore, setLoadingMore] = useState(false);
  const [exhausted, setExhausted] = useState(false);
  const [startingRebuild, setStartingRebuild] = useState(false);
  const [rebuildStarted, setRebuildStarted] = useState<{ runId: string | number | null } | null>(
    null,
  );
  // Answers that arrive after the page is left, or after a newer load began, are dropped.
  const generation = useRef(0);
  const moreRunning = useRef(false);
  const statsRequest = useRef(0);

  // The three reads together; when any fails its message shows and both lists stay empty.
  const readAll = useCallback(() => {
    const mine = ++generation.current;
    Promise.all([fetchIncoming(), fetchPairs(), fetchCaseStats()])
      .then(([requests, base, figures]) => {
        if (mine !== generation.current) return;
        setIncoming(requests);
        setPairs(base);
        setStats(figures);
      })
      .catch((failure: unknown) => {
        if (mine !== generation.current) return;
        setError(errorMessage(failure));
        setIncoming([]);
        setPairs([]);
      });
  }, []);

  useEffect(() => {
    readAll();
    return () => {
      generation.current += 1;
    };
  }, [readAll]);

  const load = useCallback(() => {
    setIncoming(null);
    setPairs(null);
    setExhausted(false);
    readAll();
  }, [readAll]);

  const reloadStats = useCallback(() => {
    const mine = ++statsRequest.current;
    const loadedIn = generation.current;
    fetchCaseStats()
      .then((figures) => {
        if (mine === statsRequest.current && loadedIn === generation.current) setStats(figures);
      })
      .catch((failure: unknown) => {
        if (loadedIn === generation.current) setError(errorMessage(failure));
      });
  }, []);

  const showMore = useCallback(() => {
    if (moreRunning.current || incoming === null) return;
    moreRunning.current = true;
    const loadedIn = generation.current;
    setLoadingMore(true);
    setError(null);
    fetchIncoming(incoming.length)
      .then((page) => {
        if (loadedIn !== generation.current) return;
        if (page.length === 0) setExhausted(true);
        setIncoming((shown) => appendPage(shown ?? [], page));
      })
      .catch((failure: unknown) => {
        if (loadedIn === generation.current) setError(errorMessage(failure));
      })
      .finally(() => {
        moreRunning.current = false;
        setLoadingMore(false);
      });
  }, [incoming]);

  const switchPair = useCallback(
    (pair: CasePair) => {
      const hidden = !pair.hidden;
      const loadedIn = generation.current;
      setError(null);
      setPairs((list) =>
        list
          ? list.map((item) =>
              item.source_email_id === pair.source_email_id ? { ...item, hidden } : item,
            )
          : list,
      );
      setPairHidden(pair.source_email_id, hidden)
        .then(() => {
          if (loadedIn === generation.current) reloadStats();
        })
        .catch((failure: unknown) => {
          if (loadedIn !== generation.current) return;
          // The list may now disagree with the server: read everything again.
          setError(errorMessage(failure));
          load();
        });
    },
    [load, reloadStats],
  );

  const rebuild = useCallback(() => {
    setError(null);
    setStartingRebuild(true);
    const loadedIn = generation.current;
    startCasesRebuild()
      .then((runId) => {
        if (loadedIn === generation.current) setRebuildStarted({ runId });
      })
      .catch((failure: unknown) => {
        if (loadedIn === generation.current) setError(errorMessage(failure));
      })
      .finally(() => setStartingRebuild(false));
  }, []);

  const reloadBase = useCallback(() => {
    const loadedIn = generation.current;
    Promise.all([fetchPairs(), fetchCaseStats()])
      .then(([base, figures]) => {
        if (loadedIn !== generation.current) return;
        setPairs(base);
        setStats(figures);
      })
      .catch((failure: unknown) => {
        if (loadedIn === generation.current) setError(errorMessage(failure));
      });
  }, []);

  return {
    incoming,
    pairs,
    stats,
    error,
    loadingMore,
    exhausted,
    startingRebuild,
    rebuildStarted,
    showMore,
    switchPair,
    rebuild,
    reloadBase,
  };
}
