// The shown range of the calendar and the writes on its events. A note or the secondary mark
// changes the event in place once the server has it, or at once when the offline store
// queued the write; a deletion reloads the range.
import { useCallback, useEffect, useRef, useState } from 'react';
import { OFFLINE_EVENT, type OfflineDetail } from '@/api/offline/events';
import { useLatestRequest } from '@/hooks/useLatestRequest';
import { isQueued } from '@/api/client';
import { errorMessage } from '@/lib/errorMessage';
import {
  fetchPlanned,
  removeEvent,
  savePrefs,
  type PlannedAnswer as CalendarAnswer,
  type PlannedEvent as CalendarEvent,
  type PrefChange,
} from './plannedEvents';
import { eventKey } from './plan';

export interface CalendarState {
  answer: CalendarAnswer | null;
  loading: boolean;
  writeError: string | null;
  busy: ReadonlySet<string>;
  pending: ReadonlySet<string>;
  save: (event: CalendarEvent, change: PrefChange) => Promise<boolean>;
  remove: (event: CalendarEvent, series: boolean) => Promise<void>;
}

export function useCalendar(start: string, days: number): CalendarState {
  const [answer, setAnswer] = useState<CalendarAnswer | null>(null);
  const [shown, setShown] = useState<string | null>(null);
  const [writeError, setWriteError] = useState<string | null>(null);
  const [busy, setBusy] = useState<ReadonlySet<string>>(new Set());
  const [pending, setPending] = useState<ReadonlySet<string>>(new Set());
  const begin = useLatestRequest();
  const range = `${start}|${days}`;

  const load = useCallback(() => {
    const isLatest = begin();
    const controller = new AbortController();
    fetchPlanned(start, days, controller.signal).then(
      (next) => {
        if (!isLatest()) return;
        setAnswer(next);
        setShown(`${start}|${days}`);
      },
      () => {},
    );
    return () => controller.abort();
  }, [begin, start, days]);

  useEffect(() => load(), [load]);

  // Once the queue has been sent, the server holds every pending change.
  const pendingNow = useRef(pending);
  useEffect(() => {
    pendingNow.current = pending;
  });
  useEffect(() => {
    const onOffline = (event: Event) => {
      const detail = (event as CustomEvent<OfflineDetail>).detail;
      if (detail.offline || detail.queued > 0) return;
      if (pendingNow.current.size === 0) return;
      setPending(new Set());
      load();
    };
    window.addEventListener(OFFLINE_EVENT, onOffline);
    return () => window.removeEventListener(OFFLINE_EVENT, onOffline);
  }, [load]);

  const mark = (setter: typeof setBusy, key: string, on: boolean) =>
    setter((keys) => {
      if (keys.has(key) === on) return keys;
      const next = new Set(keys);
      if (on) next.add(key);
      else next.delete(key);
      return next;
    });

  const save = useCallback(async (event: CalendarEvent, change: PrefChange) => {
    // The server keeps notes and marks by uid and start; an event without uid has no place.
    const uid = event.uid;
    if (!uid) return false;
    const key = eventKey(event);
    mark(setBusy, key, true);
    setWriteError(null);
    try {
      const answer = await savePrefs({ ...event, uid }, change);
      const fields = 'note' in change ? { note: change.note.trim() || null } : change;
      setAnswer((was) =>
        was
          ? {
              ...was,
              events: was.events.map((e) =>
                e.uid === event.uid && e.start === event.start ? { ...e, ...fields } : e,
              ),
            }
          : was,
      );
      mark(setPending, key, isQueued(answer));
      return true;
    } catch (failure) {
      setWriteError(errorMessage(failure));
      return false;
    } finally {
      mark(setBusy, key, false);
    }
  }, []);

  const remove = useCallback(
    async (event: CalendarEvent, series: boolean) => {
      const href = event.href;
      if (!href) return;
      const key = eventKey(event);
      mark(setBusy, key, true);
      setWriteError(null);
      try {
        await removeEvent({ ...event, href }, series);
      } catch (failure) {
        setAnswer((was) => (was ? { ...was, error: errorMessage(failure) } : was));
        return;
      } finally {
        mark(setBusy, key, false);
      }
      load();
    },
    [load],
  );

  return {
    answer,
    loading: shown !== range,
    writeError,
    busy,
    pending,
    save,
    remove,
  };
}
