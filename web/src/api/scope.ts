import { savedOrDefaultAddress } from '@/env/address';
import { getToken } from '@/env/session';

/**
 * The account a piece of local state belongs to: server plus the key's tail. Cached answers
 * and queued writes carry it, so a change of server or key never shows another account's data.
 */
export function currentScope(): string {
  const key = getToken();
  return `${savedOrDefaultAddress()}|${key ? key.slice(-16) : 'anonymous'}`;
}

export function cacheKey(scope: string, path: string): string {
  return `${scope}|${path}`;
}
