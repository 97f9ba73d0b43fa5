import { useCallback, useRef } from 'react';

/**
 * Numbers overlapping loads of one widget. `begin()` starts a load and returns a check that
 * stays true only while no later load has begun, so a slow, older answer never replaces a
 * newer one.
 */
export function useLatestRequest(): () => () => boolean {
  const latest = useRef(0);
  return useCallback(() => {
    const request = ++latest.current;
    return () => request === latest.current;
  }, []);
}
