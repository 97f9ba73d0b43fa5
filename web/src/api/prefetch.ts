// Fills the offline cache after sign-in so that mail, tasks and the calendar open offline.
import { callJson } from './client';
import { isObject } from './offline/json';
import { storeAnswer } from './offline/store';

export const INBOX_PATH = '/api/emails?limit=100&offset=0&kind=personal&direction=inbound';
export const SENT_PATH = '/api/emails?limit=100&offset=0&kind=personal&direction=sent';

function localDate(date: Date): string {
  const pad = (n: number) => String(n).padStart(2, '0');
  return `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;
}

function mondayOf(date: Date): Date {
  const monday = new Date(date.getFullYear(), date.getMonth(), date.getDate());
  monday.setDate(monday.getDate() - ((monday.getDay() + 6) % 7));
  return monday;
}

/** Letters of the offline answer: its inbound and sent lists, or a plain list. */
async function storeOfflineMail(answer: unknown): Promise<void> {
  const lists: unknown[][] = [];
  if (Array.isArray(answer)) lists.push(answer);
  else if (isObject(answer)) {
    if (Array.isArray(answer.inbound)) {
      lists.push(answer.inbound);
      await storeAnswer(INBOX_PATH, answer.inbound);
    }
    if (Array.isArray(answer.sent)) {
      lists.push(answer.sent);
      await storeAnswer(SENT_PATH, answer.sent);
    }
  }
  for (const letter of lists.flat()) {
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
    quietly(callJson('/api/emails/offline?per_direction=100').then(storeOfflineMail)),
    quietly(callJson('/api/tasks')),
    quietly(callJson(`/api/calendar/events?start=${today}&days=1`)),
    quietly(callJson(`/api/calendar/events?start=${monday}&days=7`)),
    quietly(callJson('/api/dashboard')),
  ]);
}
