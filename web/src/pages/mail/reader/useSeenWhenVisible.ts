// An unread thread item counts as read once enough of it has been on screen.

import { useEffect, type RefObject } from 'react';

const ENOUGH_PX = 80;
const THRESHOLDS = Array.from({ length: 51 }, (_, i) => i / 50);

export function useSeenWhenVisible(
  target: RefObject<HTMLElement | null>,
  active: boolean,
  onSeen: () => void,
): void {
  useEffect(() => {
    const element = target.current;
    if (!active || !element || typeof IntersectionObserver === 'undefined') return;
    let done = false;
    const observer = new IntersectionObserver(
      (entries) => {
        for (const entry of entries) {
          const needed = Math.min(ENOUGH_PX, entry.boundingClientRect.height);
          if (!done && entry.isIntersecting && entry.intersectionRect.height >= needed - 0.5) {
            done = true;
            observer.disconnect();
            onSeen();
          }
        }
      },
      { threshold: THRESHOLDS },
    );
    observer.observe(element);
    return () => observer.disconnect();
  }, [target, active, onSeen]);
}
