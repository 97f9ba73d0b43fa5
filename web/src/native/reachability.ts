// Finding a server that answers: directly, or through a local bridge into the private network
// when the saved address does not answer (the server is then only reachable as a peer).
import {
  effectiveAddress,
  isBridgedAddress,
  isLocalAddress,
  normalizeAddress,
  savedOrDefaultAddress,
  setOverrideAddress,
  setSavedAddress,
} from '@/env/address';
import { probe } from '@/api/health';
import { setBridgeRefusal } from '@/api/noConnection';
import { OFFLINE_EVENT, type OfflineDetail } from '@/api/offline/events';
import { getToken } from '@/env/session';
import { inShell } from '@/env/shell';
import { invoke } from './bridge';
import { fireNetworkRestored, NETWORK_RESTORED_EVENT } from './events';
import { isPhoneShell } from '@/env/setting';
import { sleep } from '@/lib/timing';
import { errorMessage } from '@/lib/errorMessage';

export const SERVER_PORT = 8000;
const PHONE_PEER_ATTEMPTS = 30;
const PHONE_PROBE_ATTEMPTS = 4;
const RESUME_INTERVAL_MS = 5000;

/** Host and port of an address, the scheme and any path removed; port 8000 when none is given. */
export function hostAndPort(address: string): { host: string; port: number } {
  const rest = address.replace(/^[a-z][a-z0-9+.-]*:\/\//i, '').replace(/[/?#].*$/, '');
  const match = /^(\[[^\]]*\]|[^:]*)(?::(\d+))?$/.exec(rest);
  const host = (match?.[1] ?? rest).replace(/^\[(.*)\]$/, '$1');
  const port = match?.[2] ? Number(match[2]) : SERVER_PORT;
  return { host, port };
}

async function probeRepeatedly(address: string, attempts: number): Promise<boolean> {
  for (let attempt = 0; attempt < attempts; attempt += 1) {
    if (attempt > 0) await sleep(1000);
    if (await probe(address)) return true;
  }
  return false;
}

async function peerAddress(host: string, attempts: number): Promise<string | null> {
  for (let attempt = 0; attempt < attempts; attempt += 1) {
    if (attempt > 0) await sleep(1000);
    const found = await invoke<string | null>('peer_address', { host });
    if (typeof found === 'string' && found.trim() !== '') return found.trim();
  }
  return null;
}

/** Tries every peer of the private network for one that serves Morvessa on its usual port. */
async function discover(): Promise<string | null> {
  const peers = await invoke<unknown>('peers');
  if (!Array.isArray(peers)) return null;
  for (const peer of peers) {
    if (!Array.isArray(peer)) continue;
    const [name, address] = peer as unknown[];
    if (typeof address !== 'string' || address === '') continue;
    try {
      const bridge = await bridgeTo(address, SERVER_PORT);
      if (await probe(normalizeAddress(bridge))) {
        const label = typeof name === 'string' && name !== '' ? name : address;
        return `http://${label}:${SERVER_PORT}`;
      }
    } catch {
      // This peer cannot be bridged; try the next one.
    }
  }
  return null;
}

/**
 * Opens the local bridge to a peer. A refusal (for instance the bridge's port held by another
 * program, which must never receive the key) is remembered for the no-connection message and
 * leaves the address as it is.
 */
async function bridgeTo(host: string, port: number): Promise<string> {
  try {
    const bridge = await invoke<string>('bridge_to', { host, port });
    if (typeof bridge !== 'string' || bridge === '') throw new Error('no bridge address');
    setBridgeRefusal(null);
    return bridge;
  } catch (err) {
    setBridgeRefusal(errorMessage(err));
    throw err;
  }
}

async function savedServer(): Promise<string | null> {
  try {
    const saved = await invoke<string | null>('saved_server');
    if (typeof saved === 'string' && saved.trim() !== '') return saved.trim();
  } catch {
    // Fall back to discovery.
  }
  try {
    return await discover();
  } catch {
    return null;
  }
}

/**
 * Makes the server reachable if the shell can help: replaces a stale bridged address by the
 * real server, and bridges to the server through the private network when it does not answer
 * directly. Every failure ends the attempt quietly; the client then reports no connection.
 */
export async function ensureReachable(): Promise<void> {
  if (!inShell()) return;
  const phone = isPhoneShell();
  try {
    let address = savedOrDefaultAddress();
    if (isBridgedAddress(address)) {
      const found = await savedServer();
      if (!found) return;
      setSavedAddress(found);
      address = normalizeAddress(found);
    }
    if (isLocalAddress(address) || (await probe(address))) return;

    const { host, port } = hostAndPort(address);
    const peer = await peerAddress(host, phone ? PHONE_PEER_ATTEMPTS : 1);
    if (!peer) return;
    const local = normalizeAddress(await bridgeTo(peer, port));
    if (await probeRepeatedly(local, phone ? PHONE_PROBE_ATTEMPTS : 1)) setOverrideAddress(local);
  } catch {
    // A missing or refusing command: the page carries on with the address it has.
  }
}

let recovering: Promise<boolean> | null = null;

async function recoverOnce(): Promise<boolean> {
  setOverrideAddress(null);
  try {
    await invoke('restart_private_network');
  } catch {
    // Restarting is best effort; reachability is checked below either way.
  }
  await ensureReachable();
  const ok = await probe(effectiveAddress());
  if (ok) fireNetworkRestored();
  return ok;
}

/** Rebuilds the way to the server on a phone; concurrent callers share one run. */
export function recoverReachability(): Promise<boolean> {
  if (!isPhoneShell()) return Promise.resolve(false);
  recovering ??= recoverOnce().finally(() => {
    recovering = null;
  });
  return recovering;
}

let offlineSeen = false;
let resuming: Promise<void> | null = null;
let lastResume = -Infinity;

if (typeof window !== 'undefined') {
  window.addEventListener(OFFLINE_EVENT, (event) => {
    if ((event as CustomEvent<OfflineDetail>).detail?.offline) offlineSeen = true;
  });
  window.addEventListener(NETWORK_RESTORED_EVENT, () => {
    offlineSeen = false;
  });
}

/** After the phone app comes back to the foreground: confirm the server or rebuild the way. */
export function reconnectOnResume(): Promise<void> {
  if (!isPhoneShell() || !getToken()) return Promise.resolve();
  if (resuming) return resuming;
  const now = Date.now();
  if (now - lastResume < RESUME_INTERVAL_MS) return Promise.resolve();
  lastResume = now;
  resuming = (async () => {
    if (await probe(effectiveAddress())) {
      if (offlineSeen) fireNetworkRestored();
    } else {
      await recoverReachability();
    }
  })().finally(() => {
    resuming = null;
  });
  return resuming;
}
