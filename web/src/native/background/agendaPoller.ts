// The page's own agenda notices, used when the shell's background worker is not available:
// due notices are shown now (several overdue tasks as one), later ones get a timer. On a
// phone the notices are handed to the shell's scheduler instead.
import { fetchRaw } from '@/api/fetchRaw';
import { eventsPath } from '@/api/resources/calendar';
import { invoke } from '../bridge';
import { installationKey } from '../installationKey';
import { notify } from '../notify';
import { isPhoneShell } from '@/env/setting';
import { withTimeout } from '@/lib/timing';
import {
  batchNotice,
  dedupeAndSort,
  meetingNotices,
  reminderNotices,
  taskNotices,
  type AgendaKind,
  type AgendaNotice,
} from './agenda';
import { addAgendaMarks, AGENDA_KEEP_MS, readAgendaMarks } from './marks';
import { onPollTriggers, singleFlight } from './triggers';
import { localDate } from '@/lib/localDate';

const INTERVAL_MS = 5 * 60_000;
const REQUEST_MS = 15_000;
const MAX_TIMER_MS = 2_000_000_000;
const PHONE_DUE_DELAY_MS = 2000;

const timers = new Map<AgendaKind, ReturnType<typeof setTimeout>[]>();
// Raised by every stop: a poll that began before it (an answer still on its way at sign-out)
// must neither show notices nor arm timers for the account that left.
let generation = 0;

async function getJson(path: string): Promise<unknown> {
  const response = await fetchRaw(path, { timeoutMs: REQUEST_MS });
  if (!response.ok) throw new Error(`Agenda request failed: ${response.status}`);
  return response.json();
}

function clearTimers(kind: AgendaKind): void {
  for (const timer of timers.get(kind) ?? []) clearTimeout(timer);
  timers.delete(kind);
}

function clearAllTimers(): void {
  for (const kind of [...timers.keys()]) clearTimers(kind);
}

async function show(notice: AgendaNotice, sources: readonly AgendaNotice[]): Promise<void> {
  if (await notify(notice.title, notice.body, notice.key)) {
    addAgendaMarks(
      'shown',
      sources.map((source) => ({ key: source.key, at: source.at })),
    );
  }
}

async function showOnDesktop(
  kind: AgendaKind,
  notices: readonly AgendaNotice[],
  now: number,
): Promise<void> {
  clearTimers(kind);
  const shown = readAgendaMarks('shown');
  const fresh = notices.filter((notice) => !(notice.key in shown));
  // A mark lives 370 days; announcing anything older would repeat it at every poll.
  const due = fresh.filter((notice) => notice.at <= now && now - notice.at <= AGENDA_KEEP_MS);
  const future = fresh.filter((notice) => notice.at > now && notice.at - now <= MAX_TIMER_MS);

  const scheduled = future.map((notice) =>
    setTimeout(() => void show(notice, [notice]), notice.at - now),
  );
  timers.set(kind, scheduled);

  if (kind !== 'meeting' && due.length > 1) {
    await show(batchNotice(kind, due, now), due);
  } else {
    for (const notice of due) await show(notice, [notice]);
  }
}

async function armOnPhone(
  kind: AgendaKind,
  notices: readonly AgendaNotice[],
  now: number,
): Promise<void> {
  const armed = readAgendaMarks('armed');
  const future = notices.filter((notice) => notice.at > now);
  const due = notices.filter(
    (notice) => notice.at <= now && now - notice.at <= AGENDA_KEEP_MS && !(notice.key in armed),
  );
  const soon = now + PHONE_DUE_DELAY_MS;
  const dueItems =
    kind !== 'meeting' && due.length > 1
      ? [{ notice: batchNotice(kind, due, soon), sources: due }]
      : due.map((notice) => ({ notice: { ...notice, at: soon }, sources: [notice] }));
  const items = [...future.map((notice) => ({ notice, sources: [notice] })), ...dueItems].sort(
    (a, b) => a.notice.at - b.notice.at,
  );
  const scheduled = await withTimeout(
    invoke<unknown>('sync_agenda_notifications', {
      scope: installationKey(),
      items: items.map(({ notice }) => ({
        key: notice.key,
        title: notice.title,
        body: notice.body,
        at: new Date(notice.at).toISOString(),
      })),
    }),
    REQUEST_MS,
    'Agenda sync timeout',
  );
  if (!Array.isArray(scheduled)) return;
  const accepted = new Set(scheduled.filter((key): key is string => typeof key === 'string'));
  addAgendaMarks(
    'armed',
    items
      .filter(({ notice }) => accepted.has(notice.key))
      .flatMap(({ sources }) => sources.map((source) => ({ key: source.key, at: source.at }))),
  );
}

async function pollOnce(): Promise<void> {
  const started = generation;
  const now = Date.now();
  const today = localDate(new Date(now));
  const [calendar, tasks, reminders] = await Promise.all([
    getJson(eventsPath(today, 31)),
    getJson('/api/tasks'),
    getJson('/api/reminders'),
  ]);
  const kinds: [AgendaKind, AgendaNotice[]][] = [
    ['meeting', dedupeAndSort(meetingNotices(calendar, now))],
    ['task', dedupeAndSort(taskNotices(tasks))],
    ['reminder', dedupeAndSort(reminderNotices(reminders))],
  ];
  const handOn = isPhoneShell() ? armOnPhone : showOnDesktop;
  for (const [kind, notices] of kinds) {
    if (started !== generation) return;
    try {
      await handOn(kind, notices, now);
    } catch {
      // One kind failing (a refused command) does not hold back the others.
    }
  }
}

export const pollAgenda = singleFlight(pollOnce);

/** Polls now, then every 5 minutes and on every trigger; returns the stop function. */
export function startAgendaPoller(): () => void {
  const run = () => void pollAgenda();
  run();
  const stopTriggers = onPollTriggers(run, INTERVAL_MS);
  return () => {
    generation += 1;
    stopTriggers();
    clearAllTimers();
  };
}
