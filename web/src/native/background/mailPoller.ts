// The page's own new-mail notices, used when the shell's background worker is not available.
import { callJson } from '@/api/client';
import { t } from '@/i18n/translate';
import { notify } from '../notify';
import { isPushRegistered } from '../push';
import { readMailMark, writeMailMark } from './marks';
import { onPollTriggers, singleFlight } from './triggers';

export const MAIL_POLL_PATH = '/api/emails?direction=inbound&unread=true&threaded=false&limit=200';
const INTERVAL_MS = 60_000;
// Raised by every stop: letters that arrive for a poll begun before sign-out are not announced.
let generation = 0;

interface Letter {
  id?: unknown;
  kind?: unknown;
  from_name?: unknown;
  from_addr?: unknown;
  subject?: unknown;
  received_at?: unknown;
  sent_at?: unknown;
}

function momentOf(letter: Letter): number {
  const value = letter.received_at ?? letter.sent_at;
  return typeof value === 'string' ? Date.parse(value) : NaN;
}

function text(value: unknown): string {
  return typeof value === 'string' ? value.trim() : '';
}

/** The user is looking at the mail already, or the phone gets pushes for it. */
function seenElsewhere(): boolean {
  const watching =
    document.visibilityState === 'visible' &&
    document.hasFocus() &&
    window.location.pathname.startsWith('/mail');
  return watching || isPushRegistered();
}

async function pollOnce(): Promise<void> {
  const started = generation;
  const answer = await callJson<unknown>(MAIL_POLL_PATH, { timeoutMs: 15_000 });
  if (started !== generation || !Array.isArray(answer)) return;
  const letters = (answer as unknown[]).filter(
    (item): item is Letter => typeof item === 'object' && item !== null,
  );
  const moments = letters.map(momentOf).filter(Number.isFinite);
  const newest = moments.length > 0 ? Math.max(...moments) : NaN;

  const stored = readMailMark();
  const mark = stored === null ? NaN : Date.parse(stored);
  if (Number.isNaN(mark)) {
    // Nothing from before the first run is announced: it was there before we were.
    writeMailMark(new Date().toISOString());
    return;
  }
  const fresh = letters
    .filter((letter) => letter.kind !== 'spam' && momentOf(letter) > mark)
    .sort((a, b) => momentOf(b) - momentOf(a));
  if (fresh.length === 0) return;
  const newestIso = new Date(newest).toISOString();
  if (seenElsewhere()) {
    writeMailMark(newestIso);
    return;
  }
  const results = await Promise.all(
    fresh.map((letter) =>
      notify(
        text(letter.from_name) || text(letter.from_addr) || t('Без отправителя'),
        text(letter.subject) || t('Без темы'),
        `mail:${String(letter.id)}`,
      ),
    ),
  );
  if (results.every(Boolean)) writeMailMark(newestIso);
}

export const pollMail = singleFlight(pollOnce);

/** Polls now, then every minute and on every trigger; returns the stop function. */
export function startMailPoller(): () => void {
  const run = () => void pollMail();
  run();
  const stopTriggers = onPollTriggers(run, INTERVAL_MS);
  return () => {
    generation += 1;
    stopTriggers();
  };
}
