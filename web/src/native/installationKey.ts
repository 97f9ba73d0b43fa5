// The installation key separates per-account local state: notification marks, the worker's
// client id, push registration. It hashes the server and key, so it never holds the key itself.
import { savedOrDefaultAddress } from '@/env/address';
import { getToken } from '@/env/session';

/** FNV-1a, 32 bits, over UTF-16 code units. */
export function fnv1a32(text: string): number {
  let hash = 2166136261;
  for (let i = 0; i < text.length; i += 1) {
    hash ^= text.charCodeAt(i);
    hash = Math.imul(hash, 16777619) >>> 0;
  }
  return hash >>> 0;
}

export function installationKey(): string {
  return fnv1a32(`${savedOrDefaultAddress()}|${getToken() ?? ''}`).toString(16);
}
