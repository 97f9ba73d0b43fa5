// Who announces news while the user is signed in: the desktop shell's native worker when it
// accepts the configuration, else the page itself with its mail and agenda pollers.
import { effectiveAddress } from '@/env/address';
import { getToken } from '@/env/session';
import { invoke } from '../bridge';
import { NETWORK_RESTORED_EVENT } from '../events';
import { installationKey } from '../installationKey';
import { startPushRegistration } from '../push';
import { isDesktopShell } from '@/env/setting';
import { withTimeout } from '@/lib/timing';
import { startAgendaPoller } from './agendaPoller';
import { startMailPoller } from './mailPoller';
import { newUuid } from '@/lib/ids';

const CONFIGURE_MS = 15_000;
const REPEAT_MS = 60_000;

function clientId(): string {
  const key = `morvessa:native-notification-client:${installationKey()}`;
  let id = localStorage.getItem(key);
  if (!id) {
    id = newUuid();
    localStorage.setItem(key, id);
  }
  return id;
}

function configure(config: Record<string, string> | null): Promise<unknown> {
  return withTimeout(
    invoke('configure_background_notifications', { config }),
    CONFIGURE_MS,
    'Background notification timeout',
  );
}

/**
 * Starts background notifications for the signed-in user; the returned function stops them
 * (at sign-out), telling the native worker to stop announcing for this account.
 */
export function startBackgroundNotifications(): () => void {
  let stopped = false;
  let stopPollers: (() => void) | null = null;
  const stopPush = startPushRegistration();

  const startPollers = () => {
    if (stopped || stopPollers) return;
    const stopMail = startMailPoller();
    const stopAgenda = startAgendaPoller();
    stopPollers = () => {
      stopMail();
      stopAgenda();
    };
  };
  const stopPagePollers = () => {
    stopPollers?.();
    stopPollers = null;
  };

  if (!isDesktopShell()) {
    startPollers();
    return () => {
      stopped = true;
      stopPagePollers();
      stopPush();
    };
  }

  const handOver = async () => {
    const token = getToken();
    if (stopped || !token) return;
    try {
      await configure({
        base: effectiveAddress(),
        token,
        scope: installationKey(),
        clientId: clientId(),
      });
      if (!stopped) stopPagePollers();
    } catch {
      startPollers();
    }
  };
  const run = () => void handOver();
  run();
  const timer = setInterval(run, REPEAT_MS);
  window.addEventListener(NETWORK_RESTORED_EVENT, run);

  return () => {
    stopped = true;
    clearInterval(timer);
    window.removeEventListener(NETWORK_RESTORED_EVENT, run);
    stopPagePollers();
    stopPush();
    void configure(null).catch(() => undefined);
  };
}
