import { useEffect, useState } from 'react';
import { savedOrDefaultAddress } from '@/env/address';
import { getToken } from '@/env/session';
import { computeScope } from './draftScope';

/** The current account's draft scope; null until its digest is ready. */
export function useDraftScope(): string | null {
  const [scope, setScope] = useState<string | null>(null);
  const address = savedOrDefaultAddress();
  const key = getToken();
  useEffect(() => {
    let live = true;
    void computeScope(address, key).then((value) => {
      if (live) setScope(value);
    });
    return () => {
      live = false;
    };
  }, [address, key]);
  return scope;
}
