// The moments a page poller looks again: its own interval, and whenever the page, the network
// or the shell suggest that something may have changed.
import { BACKGROUND_POLL_EVENT, NETWORK_RESTORED_EVENT } from '../events';

const WINDOW_EVENTS = ['online', 'focus', NETWORK_RESTORED_EVENT, BACKGROUND_POLL_EVENT];

export function onPollTriggers(run: () => void, intervalMs: number): () => void {
  const timer = setInterval(run, intervalMs);
  for (const name of WINDOW_EVENTS) window.addEventListener(name, run);
  document.addEventListener('visibilitychange', run);
  return () => {
    clearInterval(timer);
    for (const name of WINDOW_EVENTS) window.removeEventListener(name, run);
    document.removeEventListener('visibilitychange', run);
  };
}

/** Runs `work` at most once at a time; a call during a run returns that run. */
export function singleFlight(work: () => Promise<void>): () => Promise<void> {
  let running: Promise<void> | null = null;
  return () => {
    running ??= work()
      .catch(() => {
        // A failed poll changes nothing; the next trigger tries again.
      })
      .finally(() => {
        running = null;
      });
    return running;
  };
}
