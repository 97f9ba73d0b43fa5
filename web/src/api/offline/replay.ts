// Sends the queued writes of the current account, oldest first, once the server answers again.
import { currentScope } from '../scope';
import { fetchRaw } from '../fetchRaw';
import { deleteMutation, listMutations } from './db';
import { fireOffline } from './events';
import { queuedCount } from './store';

let running: Promise<void> | null = null;

async function replayOnce(): Promise<void> {
  const scope = currentScope();
  let unreachable = false;
  for (const mutation of await listMutations(scope)) {
    let status: number;
    try {
      const response = await fetchRaw(mutation.path, {
        method: mutation.method,
        body: mutation.body ?? undefined,
      });
      status = response.status;
    } catch {
      unreachable = true;
      break;
    }
    // A 5xx may pass; a refused key (the page is on its way to the login) says nothing about
    // the write, which stays for the same account's next session instead of being dropped.
    if (status >= 500 || status === 401) break;
    // 2xx arrived; 404 to a DELETE means it is already gone; any other 4xx will never succeed.
    if (mutation.id !== undefined) await deleteMutation(mutation.id);
  }
  fireOffline({ offline: unreachable, queued: await queuedCount() });
}

/** Replays the queue; a call while a run is under way returns at once. */
export function replayQueue(): Promise<void> {
  if (running) return Promise.resolve();
  running = replayOnce()
    .catch(() => {
      // The database is unavailable; the queue stays as it is for the next run.
    })
    .finally(() => {
      running = null;
    });
  return running;
}

if (typeof window !== 'undefined') {
  window.addEventListener('online', () => void replayQueue());
}
