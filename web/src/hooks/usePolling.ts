import { useCallback, useEffect, useRef } from 'react';

/** One round of loads; it must settle on its own (each request bounded by a time-out). */
export type PollTask = (signal: AbortSignal) => Promise<void>;

/**
 * Runs `task` at mount and then every `ms` milliseconds while the page is open. A round never
 * starts while the previous one is still out, so a slow or hanging server gets one request at
 * a time; the pace is kept from the start of each round. Nothing runs while the window is
 * hidden, and a round runs at once when it shows again. Leaving the page stops the timer and
 * aborts the round in flight. The returned `refresh()` asks for a round now (or right after the
 * one in flight).
 */
export function usePolling(task: PollTask, ms: number): () => void {
  const latest = useRef(task);
  useEffect(() => {
    latest.current = task;
  });
  const refreshRef = useRef<() => void>(() => {});

  useEffect(() => {
    const controller = new AbortController();
    let timer: ReturnType<typeof setTimeout> | undefined;
    let inFlight = false;
    let again = false;
    let startedAt = 0;

    const schedule = () => {
      clearTimeout(timer);
      timer = undefined;
      if (controller.signal.aborted || document.hidden) return;
      timer = setTimeout(run, Math.max(0, startedAt + ms - Date.now()));
    };

    function run() {
      clearTimeout(timer);
      timer = undefined;
      if (controller.signal.aborted) return;
      if (inFlight) {
        again = true;
        return;
      }
      inFlight = true;
      again = false;
      startedAt = Date.now();
      latest
        .current(controller.signal)
        .catch(() => {})
        .finally(() => {
          inFlight = false;
          if (again) run();
          else schedule();
        });
    }

    const onVisibility = () => {
      if (document.hidden) {
        clearTimeout(timer);
        timer = undefined;
      } else run();
    };

    refreshRef.current = run;
    document.addEventListener('visibilitychange', onVisibility);
    run();
    return () => {
      controller.abort();
      clearTimeout(timer);
      document.removeEventListener('visibilitychange', onVisibility);
      refreshRef.current = () => {};
    };
  }, [ms]);

  return useCallback(() => refreshRef.current(), []);
}
