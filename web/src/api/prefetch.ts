// Fills the offline cache after sign-in so that mail, tasks and the calendar open offline.
import { callJson } from './client';
import { isObject } from './offline/json';
import { storeAnswer } from './offline/store';
import { eventsPath } from './resources/calendar';
import { localDate, mondayOf } from '@/lib/localDate';

const INBOX_PATH = '/api/emails?limit=100&offset=0&kind=personal&direction=inbound';
const SENT_PATH = '/api/emails?limit=100&offset=0&kind=personal&direction=sent';

/** Stores each whole letter of the offline answer as if it had been opened. */
async function storeOfflineLetters(answer: unknown): Promise<void> {
  // A list of letters; an answer that groups them by direction is taken apart the same way.
  const letters = Array.isArray(answer)
    ? answer
    : isObject(answer)
      ? Object.values(answer).filter(Array.isArray).flat()
      : [];
  for (const letter of letters) {
    if (isObject(letter) && (typeof letter.id === 'string' || typeof letter.id === 'number')) {
      await storeAnswer(`/api/emails/${letter.id}`, letter);
    }
  }
}

export async function prefetchForOffline(now: Date = new Date()): Promise<void> {
  const today = localDate(now);
  const monday = localDate(mondayOf(now));
  const quietly = (work: Promise<unknown>) => work.catch(() => undefined);
  await Promise.all([
    quietly(callJson(INBOX_PATH)),
    quietly(callJson(SENT_PATH)),
    quietly(callJson('/api/emails/offline?per_direction=100').then(storeOfflineLetters)),
    quietly(callJson('/api/tasks')),
    quietly(callJson(eventsPath(today, 1))),
    quietly(callJson(eventsPath(monday, 7))),
    quietly(callJson('/api/dashboard')),
  ]);
}
