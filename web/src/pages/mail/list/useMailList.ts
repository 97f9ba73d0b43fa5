// Loads the letter list for the chosen filters: pages, the unread count, and quiet refreshes
// that never drop pages already scrolled through.

import { useCallback, useEffect, useRef, useState } from 'react';
import { useWindowEvent } from '@/hooks/useWindowEvent';
import { scopedMemory } from '@/api/scopedMemory';
import { NETWORK_RESTORED_EVENT } from '@/native/events';
import { fetchList, fetchUnreadCount } from '../mailApi';
import { MAIL_FLAGS_EVENT } from '../mailEvents';
import type { MailItem } from '../mailTypes';
import {
  appendPage,
  hasMore as fullPage,
  mergeFirstPage,
  reuseUnchanged,
  type Filters,
} from './listQuery';
import { errorMessage } from '@/lib/errorMessage';

const QUIET_REFRESH_MS = 30_000;

interface Loaded {
  filters: Filters | null;
  tick: number;
  items: MailItem[];
  more: boolean;
  error: string | null;
}

// The last list shown, so that coming back to the mail (or opening the first letter, which
// is another route) shows it at once and only refreshes it quietly. Another account starts
// empty: its first load shows its own letters or its own error.
const lastShown = scopedMemory<Loaded | null>(null);

export interface MailList {
  items: MailItem[];
  loading: boolean;
  loadingMore: boolean;
  error: string | null;
  hasMore: boolean;
  unread: number;
  loadMore: () => void;
  refreshQuietly: () => void;
  reload: () => void;
  /** Applies a local change (read state, removal) at once. */
  patch: (change: (items: MailItem[]) => MailItem[]) => void;
}

export function useMailList(filters: Filters, quietAllowed: boolean): MailList {
  const [tick, setTick] = useState(0);
  const [shown] = useState(() => lastShown.get());
  const restored = shown !== null && shown.filters === filters;
  const [loaded, setLoaded] = useState<Loaded>(() =>
    restored
      ? { ...shown, tick: 0 }
      : { filters: null, tick: -1, items: [], more: false, error: null },
  );
  useEffect(() => {
    if (!loaded.error) lastShown.set(loaded);
  }, [loaded]);
  const [loadingMore, setLoadingMore] = useState(false);
  const [unread, setUnread] = useState(0);
  const loading = loaded.filters !== filters || loaded.tick !== tick;
  // Every request takes a number; an answer whose number is no longer the latest is dropped.
  const counter = useRef(0);
  const current = useRef({ loaded, loading, loadingMore });
  useEffect(() => {
    current.current = { loaded, loading, loadingMore };
  });

  const fetchFirst = useCallback(
    (quiet: boolean) => {
      const ticket = ++counter.current;
      const answer = Promise.all([
        fetchList(filters, 0),
        fetchUnreadCount(filters).catch(() => null),
      ]);
      answer.then(
        ([page, count]) => {
          if (ticket !== counter.current) return;
          const list = Array.isArray(page) ? page : [];
          if (count !== null) setUnread(count);
          setLoaded((was) => {
            if (quiet && was.filters === filters) {
              const items = mergeFirstPage(was.items, reuseUnchanged(was.items, list));
              const more = items.length > list.length ? was.more : fullPage(list);
              return { ...was, items, more, error: null };
            }
            return { filters, tick, items: list, more: fullPage(list), error: null };
          });
        },
        (failure: unknown) => {
          if (ticket !== counter.current || quiet) return;
          setLoaded({ filters, tick, items: [], more: false, error: errorMessage(failure) });
        },
      );
    },
    [filters, tick],
  );

  const first = useRef(true);
  useEffect(() => {
    const quiet = first.current && restored;
    first.current = false;
    fetchFirst(quiet);
  }, [fetchFirst, restored]);

  const loadMore = useCallback(() => {
    const now = current.current;
    if (now.loading || now.loadingMore || !now.loaded.more) return;
    const ticket = counter.current;
    setLoadingMore(true);
    fetchList(filters, now.loaded.items.length)
      .then((page) => {
        if (ticket !== counter.current) return;
        const list = Array.isArray(page) ? page : [];
        setLoaded((was) => ({ ...was, items: appendPage(was.items, list), more: fullPage(list) }));
      })
      .catch((failure: unknown) => {
        if (ticket === counter.current)
          setLoaded((was) => ({ ...was, error: errorMessage(failure) }));
      })
      .finally(() => setLoadingMore(false));
  }, [filters]);

  const refreshQuietly = useCallback(() => {
    if (current.current.loading || current.current.loadingMore) return;
    fetchFirst(true);
  }, [fetchFirst]);

  const reload = useCallback(() => setTick((value) => value + 1), []);

  useWindowEvent(MAIL_FLAGS_EVENT, () => refreshQuietly());

  // Quiet refreshes: on a timer while visible, and whenever the page comes back.
  useEffect(() => {
    if (!quietAllowed) return;
    const maybe = () => {
      if (document.visibilityState === 'visible') refreshQuietly();
    };
    const timer = setInterval(maybe, QUIET_REFRESH_MS);
    const events = ['online', 'focus', NETWORK_RESTORED_EVENT];
    events.forEach((name) => window.addEventListener(name, maybe));
    document.addEventListener('visibilitychange', maybe);
    return () => {
      clearInterval(timer);
      events.forEach((name) => window.removeEventListener(name, maybe));
      document.removeEventListener('visibilitychange', maybe);
    };
  }, [quietAllowed, refreshQuietly]);

  const patch = useCallback(
    (change: (list: MailItem[]) => MailItem[]) =>
      setLoaded((was) => ({ ...was, items: change(was.items) })),
    [],
  );

  return {
    items: loading ? [] : loaded.items,
    loading,
    loadingMore,
    error: loading ? null : loaded.error,
    hasMore: !loading && loaded.more,
    unread,
    loadMore,
    refreshQuietly,
    reload,
    patch,
  };
}
