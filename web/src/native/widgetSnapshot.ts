// Feeds the phone's Today widget from the dashboard. On the desktop the native worker writes
// the snapshot itself; the page only clears it at sign-out.
import { effectiveAddress } from '@/env/address';
import { fetchRaw } from '@/api/fetchRaw';
import { getToken } from '@/env/session';
import { invoke } from './bridge';
import { NETWORK_RESTORED_EVENT } from './events';
import { isAppleShell, isIPhonePush } from '@/env/setting';

const INTERVAL_MS = 120_000;
const MEETING_MAX = 160;

export interface CompanionSnapshot {
  updatedAt: number;
  unread: number;
  tasks: number;
  meeting?: string;
  meetingAt?: number;
}

interface DashboardEvent {
  start?: unknown;
  all_day?: unknown;
  summary?: unknown;
}

/** The snapshot of a dashboard answer at `now`; null when the answer is not a dashboard. */
export function snapshotOf(dashboard: unknown, now: number): CompanionSnapshot | null {
  if (typeof dashboard !== 'object' || dashboard === null) return null;
  const { mail, urgent, events } = dashboard as {
    mail?: { unread?: unknown };
    urgent?: unknown;
    events?: unknown;
  };
  const unread = typeof mail?.unread === 'number' ? mail.unread : 0;
  const snapshot: CompanionSnapshot = {
    updatedAt: now / 1000,
    unread,
    tasks: Array.isArray(urgent) ? urgent.length : 0,
  };
  const upcoming = (Array.isArray(events) ? (events as DashboardEvent[]) : [])
    .filter((event) => event && !event.all_day && typeof event.start === 'string')
    .map((event) => ({ event, at: Date.parse(event.start as string) }))
    .filter(({ at }) => Number.isFinite(at) && at > now)
    .sort((a, b) => a.at - b.at)[0];
  if (upcoming) {
    const summary = typeof upcoming.event.summary === 'string' ? upcoming.event.summary : '';
    snapshot.meeting = Array.from(summary).slice(0, MEETING_MAX).join('');
    snapshot.meetingAt = upcoming.at / 1000;
  }
  return snapshot;
}

let uploading: Promise<void> | null = null;

async function uploadOnce(): Promise<void> {
  const key = getToken();
  const address = effectiveAddress();
  if (!key || document.visibilityState === 'hidden') return;
  if ((await invoke('companion_available')) !== true) return;
  const response = await fetchRaw('/api/dashboard', { cache: 'no-store', timeoutMs: 15_000 });
  if (!response.ok) return;
  const snapshot = snapshotOf(await response.json(), Date.now());
  // A sign-out or a change of server meanwhile must not leave the old account in the widget.
  if (!snapshot || getToken() !== key || effectiveAddress() !== address) return;
  await invoke('update_companion_snapshot', { snapshot: JSON.stringify(snapshot) });
}

function upload(): void {
  uploading ??= uploadOnce()
    .catch(() => {
      // The widget keeps its last snapshot; the next round tries again.
    })
    .finally(() => {
      uploading = null;
    });
}

/** Runs on an iPhone or iPad only; returns the stop function. */
export function startWidgetSnapshotLoop(): () => void {
  if (!isIPhonePush()) return () => {};
  upload();
  const timer = setInterval(upload, INTERVAL_MS);
  window.addEventListener(NETWORK_RESTORED_EVENT, upload);
  document.addEventListener('visibilitychange', upload);
  return () => {
    clearInterval(timer);
    window.removeEventListener(NETWORK_RESTORED_EVENT, upload);
    document.removeEventListener('visibilitychange', upload);
  };
}

/** At sign-out: the widget must not keep showing the account that left. */
export async function clearWidgetSnapshot(): Promise<void> {
  if (!isAppleShell()) return;
  await invoke('update_companion_snapshot', { snapshot: null }).catch(() => undefined);
}
