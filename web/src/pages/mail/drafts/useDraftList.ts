// The account's local drafts, reloaded shortly after any change in this or another window.

import { useCallback, useEffect, useState } from 'react';
import { subscribeDrafts } from './draftMirror';
import { listDrafts } from './draftStore';
import type { DraftRecord } from './draftTypes';
import { errorMessage } from '@/lib/errorMessage';

const SETTLE_MS = 150;

export interface DraftList {
  drafts: DraftRecord[];
  loaded: boolean;
  error: string | null;
  reload: () => void;
}

export function useDraftList(scope: string | null): DraftList {
  const [state, setState] = useState<{
    drafts: DraftRecord[];
    error: string | null;
    for: string | null;
  }>({ drafts: [], error: null, for: null });
  const [tick, setTick] = useState(0);
  const reload = useCallback(() => setTick((value) => value + 1), []);

  useEffect(() => {
    if (!scope) return;
    let live = true;
    listDrafts(scope).then(
      (drafts) => live && setState({ drafts, error: null, for: scope }),
      (failure: unknown) =>
        live &&
        setState((was) => ({
          ...was,
          error: errorMessage(failure),
          for: scope,
        })),
    );
    return () => {
      live = false;
    };
  }, [scope, tick]);

  useEffect(() => {
    let timer: ReturnType<typeof setTimeout> | undefined;
    const unsubscribe = subscribeDrafts(() => {
      clearTimeout(timer);
      timer = setTimeout(reload, SETTLE_MS);
    });
    return () => {
      clearTimeout(timer);
      unsubscribe();
    };
  }, [reload]);

  return {
    drafts: state.drafts,
    loaded: state.for === scope && scope !== null,
    error: state.error,
    reload,
  };
}
