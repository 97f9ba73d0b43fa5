// Joining the private network with an enrollment text, as the login page's block does it.
import { setOverrideAddress, setSavedAddress } from '@/env/address';
import { invoke, listen } from '../bridge';
import { ensureReachable, SERVER_PORT } from '../reachability';

export interface Outcome {
  title: string;
  host: string;
  nextStep: string;
  /** The server address to sign in to. */
  address: string;
  token: string | null;
}

function text(value: unknown): string {
  return typeof value === 'string' ? value.trim() : '';
}

/** The outcome's server as an address with a port (8000 when the outcome names none). */
export function outcomeAddress(serverUrl: string, serverHost: string): string {
  const base = (serverUrl || (serverHost ? `http://${serverHost}` : '')).replace(/\/+$/, '');
  if (base === '') return '';
  const authority = /^[a-z][a-z0-9+.-]*:\/\/([^/?#]*)/i.exec(base)?.[1] ?? base;
  const hasPort = /^(\[[^\]]*\]|[^:]*):\d+$/.test(authority);
  return hasPort ? base : `${base}:${SERVER_PORT}`;
}

/**
 * Passes the enrollment text to the shell, reporting each step it announces; on success the
 * server address is saved and reachability is checked again through the new network.
 */
export async function enroll(
  enrollmentText: string,
  deviceName: string,
  onStep: (step: string) => void,
): Promise<Outcome> {
  const unlisten = listen<unknown>('enroll-progress', (step) => {
    if (typeof step === 'string' && step !== '') onStep(step);
  });
  let answer: unknown;
  try {
    answer = await invoke('accept_enrollment', { text: enrollmentText, name: deviceName.trim() });
  } finally {
    unlisten();
  }
  const raw = (typeof answer === 'object' && answer !== null ? answer : {}) as Record<
    string,
    unknown
  >;
  const address = outcomeAddress(text(raw.server_url), text(raw.server_host));
  if (address !== '') {
    setSavedAddress(address);
    setOverrideAddress(null);
    void ensureReachable();
  }
  const token = text(raw.token);
  return {
    title: text(raw.title),
    host: text(raw.host),
    nextStep: text(raw.next_step),
    address,
    token: token === '' ? null : token,
  };
}
