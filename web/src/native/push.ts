// New-mail push on an iPhone: the server's push registry learns this device's token, so mail
// arrives while the app is closed. Other settings never start it.
import { useSyncExternalStore } from 'react';
import { callJson } from '@/api/client';
import { invoke } from './bridge';
import { NETWORK_RESTORED_EVENT } from './events';
import { installationKey } from './installationKey';
import { isIPhonePush } from '@/env/setting';
import { withTimeout } from '@/lib/timing';
import { errorMessage } from '@/lib/errorMessage';
import { newUuid } from '@/lib/ids';

const INTERVAL_MS = 5 * 60_000;
const PUSH_PATH = '/api/notifications/push';

export interface PushState {
  /** The last outcome, as a Russian interface text (empty before the first run). */
  status: string;
  registered: boolean;
  /** Whether the server shows the letter's sender and subject in the push; null until known. */
  mailPreview: boolean | null;
}

let state: PushState = { status: '', registered: false, mailPreview: null };
const subscribers = new Set<() => void>();

function update(change: Partial<PushState>): void {
  state = { ...state, ...change };
  subscribers.forEach((notifySubscriber) => notifySubscriber());
}

export function isPushRegistered(): boolean {
  return state.registered;
}

export function usePushState(): PushState {
  return useSyncExternalStore(
    (onChange) => {
      subscribers.add(onChange);
      return () => subscribers.delete(onChange);
    },
    () => state,
  );
}

function pushInstallationId(): string {
  const key = `morvessa:push-installation:${installationKey()}`;
  let id = localStorage.getItem(key);
  if (!id) {
    id = newUuid();
    localStorage.setItem(key, id);
  }
  return id;
}

async function registerOnce(): Promise<void> {
  let server: { configured?: unknown; environment?: unknown };
  try {
    server = await callJson(PUSH_PATH, { timeoutMs: 15_000 });
  } catch {
    update({ status: 'Не удалось проверить настройки push на сервере.' });
    return;
  }
  if (!server?.configured) {
    update({ status: 'Push новой почты пока не подключён на сервере.', registered: false });
    return;
  }
  let registration: Record<string, unknown>;
  try {
    registration = await withTimeout(
      invoke<Record<string, unknown>>('register_push'),
      85_000,
      'Push registration timeout',
    );
  } catch (error) {
    update({ status: errorMessage(error), registered: false });
    return;
  }
  if (registration?.environment !== server.environment) {
    update({ status: 'Окружение APNs не совпадает со сборкой приложения.', registered: false });
    return;
  }
  let answer: { mail_preview?: unknown } | undefined;
  try {
    answer = await callJson(PUSH_PATH, {
      method: 'PUT',
      body: JSON.stringify({ id: pushInstallationId(), ...registration }),
      timeoutMs: 15_000,
    });
  } catch {
    update({ status: 'Сервер не принял регистрацию push. Повторим после восстановления связи.' });
    return;
  }
  update({
    registered: true,
    mailPreview: typeof answer?.mail_preview === 'boolean' ? answer.mail_preview : null,
    status:
      'iPhone зарегистрирован для push новой почты. Доставку можно проверить новым письмом при закрытом приложении.',
  });
}

let running: Promise<void> | null = null;
let stopLoop: (() => void) | null = null;

function runVisible(): void {
  if (document.visibilityState === 'hidden' || running) return;
  running = registerOnce().finally(() => {
    running = null;
  });
}

/** Keeps the registration fresh while signed in on an iPhone; returns the stop function. */
export function startPushRegistration(): () => void {
  if (!isIPhonePush() || stopLoop) return () => {};
  runVisible();
  const timer = setInterval(runVisible, INTERVAL_MS);
  window.addEventListener(NETWORK_RESTORED_EVENT, runVisible);
  document.addEventListener('visibilitychange', runVisible);
  stopLoop = () => {
    clearInterval(timer);
    window.removeEventListener(NETWORK_RESTORED_EVENT, runVisible);
    document.removeEventListener('visibilitychange', runVisible);
    stopLoop = null;
  };
  return stopLoop;
}

/** At sign-out: the server and the phone forget this device. */
export async function stopPushRegistration(): Promise<void> {
  stopLoop?.();
  if (!isIPhonePush()) return;
  await callJson(`${PUSH_PATH}/${pushInstallationId()}`, {
    method: 'DELETE',
    timeoutMs: 10_000,
  }).catch(() => undefined);
  await invoke('unregister_push').catch(() => undefined);
  update({ registered: false, status: 'Push отключён на этом устройстве.' });
}

/** Whether the push shows the sender and subject; raises the user's text when not saved. */
export async function setMailPreview(enabled: boolean): Promise<void> {
  const failed = 'Не удалось сохранить настройку уведомлений.';
  let answer: { mail_preview?: unknown } | undefined;
  try {
    answer = await callJson(`${PUSH_PATH}/${pushInstallationId()}/preview?enabled=${enabled}`, {
      method: 'PUT',
      timeoutMs: 15_000,
    });
  } catch {
    throw new Error(failed);
  }
  if (answer?.mail_preview !== enabled) throw new Error(failed);
  update({ mailPreview: enabled });
}
