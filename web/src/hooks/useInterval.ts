import { useEffect, useRef } from 'react';

/** Runs `task` at mount and then every `ms` milliseconds until unmount. */
export function useInterval(task: () => void, ms: number): void {
  const latest = useRef(task);
  useEffect(() => {
    latest.current = task;
  });
  useEffect(() => {
    latest.current();
    const timer = setInterval(() => latest.current(), ms);
    return () => clearInterval(timer);
  }, [ms]);
}
