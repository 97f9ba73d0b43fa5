// What happens before the first render: theme and language on the document, the desktop
// marker class, the hidden-window class that holds animations still, the service worker
// outside the shell, and the reachability check.
import { applyDocumentLanguage } from '@/i18n/language';
import { inShell } from '@/env/shell';
import { listen } from '@/native/bridge';
import { setReachabilityRecovery } from '@/api/recovery';
import { ensureReachable, reconnectOnResume, recoverReachability } from '@/native/reachability';
import { isDesktopShell, isPhoneShell } from '@/env/setting';
import { watchPageVisibility } from './components/motion';
import { applyTheme, followSystemTheme } from './theme/theme';

export const RENDER_DEADLINE_MS = 4000;
const RESUME_EVERY_MS = 45_000;

/** Hands the lower layers the steps they need from above, before anything sends a request. */
export function connectLayers(): void {
  setReachabilityRecovery(recoverReachability);
}

export function prepareDocument(): void {
  applyTheme();
  followSystemTheme();
  applyDocumentLanguage();
  watchPageVisibility();
  if (isDesktopShell()) document.documentElement.classList.add('is-desktop');
}

export function registerServiceWorker(): void {
  if (inShell() || !('serviceWorker' in navigator)) return;
  window.addEventListener('load', () => {
    navigator.serviceWorker.register('/sw.js').catch(() => {
      // Without the worker the application still runs; it only loses its offline shell.
    });
  });
}

/** On a phone the shell can sleep for hours: reconnect whenever the page comes back. */
export function watchPhoneResume(): void {
  if (!isPhoneShell()) return;
  const resume = () => {
    if (document.visibilityState === 'visible') void reconnectOnResume();
  };
  window.addEventListener('focus', resume);
  window.addEventListener('online', resume);
  document.addEventListener('visibilitychange', resume);
  setInterval(resume, RESUME_EVERY_MS);
  listen('app-resumed', resume);
}

/** Resolves when the reachability check settles, or after four seconds at the latest. */
export function untilReachableOrDeadline(): Promise<void> {
  return new Promise((resolve) => {
    const timer = setTimeout(resolve, RENDER_DEADLINE_MS);
    ensureReachable()
      .catch(() => {})
      .finally(() => {
        clearTimeout(timer);
        resolve();
      });
  });
}
