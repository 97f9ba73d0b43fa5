// Shows one notification through the shell's notification centre or the browser's, and
// reports whether it was handed over. Never raises: a notice that cannot be shown is skipped.
import { invoke } from './bridge';
import { fnv1a32, installationKey } from './installationKey';
import { hasOwnNotificationCommands } from '@/env/setting';
import { withTimeout } from '@/lib/timing';

const TIMEOUT = 'Notification timeout';
const SHELL_CALL_MS = 15_000;
const SHELL_PERMISSION_MS = 65_000;
const BROWSER_PERMISSION_MS = 60_000;

/** The shell's notification id for a tag: the same tag always replaces the same notice. */
export function notificationId(tag: string, key: string = installationKey()): string {
  return String(fnv1a32(`${key}:${tag}`) % 1_000_000_000);
}

/** The shell's notification permission: true, false, or null while it was never asked. */
export async function notificationPermission(): Promise<boolean | null> {
  const answer = await withTimeout(invoke('notification_permission'), SHELL_CALL_MS, TIMEOUT);
  return typeof answer === 'boolean' ? answer : null;
}

async function viaShell(tag: string, title: string, body: string): Promise<boolean> {
  const permission = await notificationPermission();
  if (permission === false) return false;
  if (permission !== true) {
    const answer = await withTimeout(
      invoke('request_notification_permission'),
      SHELL_PERMISSION_MS,
      TIMEOUT,
    );
    if (answer !== 'granted') return false;
  }
  await withTimeout(
    invoke('show_system_notification', { id: notificationId(tag), title, body }),
    SHELL_CALL_MS,
    TIMEOUT,
  );
  return true;
}

async function viaBrowser(tag: string, title: string, body: string): Promise<boolean> {
  if (typeof Notification === 'undefined') return false;
  if (Notification.permission === 'denied') return false;
  if (Notification.permission !== 'granted') {
    const answer = await withTimeout(
      Promise.resolve(Notification.requestPermission()),
      BROWSER_PERMISSION_MS,
      TIMEOUT,
    );
    if (answer !== 'granted') return false;
  }
  new Notification(title, { body, tag });
  return true;
}

const running = new Map<string, Promise<boolean>>();
let chain: Promise<unknown> = Promise.resolve();

export function notify(title: string, body: string, tag: string): Promise<boolean> {
  const runKey = `${installationKey()}:${tag}`;
  const existing = running.get(runKey);
  if (existing) return existing;
  const run = chain
    .then(() => (hasOwnNotificationCommands() ? viaShell : viaBrowser)(tag, title, body))
    .catch(() => false)
    .finally(() => running.delete(runKey));
  chain = run;
  running.set(runKey, run);
  return run;
}
