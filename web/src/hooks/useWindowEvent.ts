import { useEffect, useRef } from 'react';

/** Calls `handler` on a window event for as long as the component is mounted. */
export function useWindowEvent<E extends Event = Event>(
  name: string,
  handler: (event: E) => void,
): void {
  const latest = useRef(handler);
  useEffect(() => {
    latest.current = handler;
  });
  useEffect(() => {
    const listener = (event: Event) => latest.current(event as E);
    window.addEventListener(name, listener);
    return () => window.removeEventListener(name, listener);
  }, [name]);
}
