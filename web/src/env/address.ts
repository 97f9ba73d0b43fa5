// Which server the page talks to. The saved address is the user's (or the enrollment's) choice;
// the effective address may instead be a local bridge into the private network, which is only
// ever held in memory so that a stale bridge port never outlives the run that opened it.
import { inShell } from './shell';
import { isPhoneShell } from './setting';

export const ADDRESS_KEY = 'morvessa_api';
export const DESKTOP_DEFAULT_ADDRESS = 'http://127.0.0.1:8000';

const LOCAL = /^(https?:\/\/)?(localhost|127\.0\.0\.1|\[::1\])(:|\/|$)/i;

let override: string | null = null;

function stripTrailingSlashes(address: string): string {
  return address.replace(/\/+$/, '');
}

/** Writes a host `localhost` as 127.0.0.1: the shell's origin and some resolvers disagree on it. */
export function normalizeAddress(address: string): string {
  return stripTrailingSlashes(address.trim()).replace(
    /^(https?:\/\/)?localhost(?=[:/]|$)/i,
    (_match, scheme: string | undefined) => `${scheme ?? ''}127.0.0.1`,
  );
}

export function pageLoadedOverHttp(): boolean {
  return location.protocol === 'http:' || location.protocol === 'https:';
}

export function defaultAddress(): string {
  if (isPhoneShell()) return '';
  if (inShell()) return DESKTOP_DEFAULT_ADDRESS;
  if (pageLoadedOverHttp()) return '';
  return DESKTOP_DEFAULT_ADDRESS;
}

export function getSavedAddress(): string | null {
  try {
    return localStorage.getItem(ADDRESS_KEY);
  } catch {
    return null;
  }
}

/** Saves the address the user chose; an empty value returns to the default. */
export function setSavedAddress(address: string): void {
  const value = stripTrailingSlashes(address.trim());
  if (value === '') localStorage.removeItem(ADDRESS_KEY);
  else localStorage.setItem(ADDRESS_KEY, value);
}

export function savedOrDefaultAddress(): string {
  const saved = getSavedAddress();
  return normalizeAddress(saved ?? defaultAddress());
}

export function effectiveAddress(): string {
  return override ?? savedOrDefaultAddress();
}

/** Routes every request through a local bridge (null returns to the saved address). */
export function setOverrideAddress(address: string | null): void {
  override = address === null ? null : normalizeAddress(address);
}

export function isLocalAddress(address: string): boolean {
  return LOCAL.test(address);
}

/** The local port of the private-network bridge. */
export const BRIDGE_PORT = 8019;

export function isBridgedAddress(address: string): boolean {
  return isLocalAddress(address) && address.endsWith(`:${BRIDGE_PORT}`);
}
