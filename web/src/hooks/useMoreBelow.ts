import { useEffect, useState, type RefObject } from 'react';

/**
 * Whether a scrolling box holds more than it shows below its visible part, so that its edge
 * can fade instead of cutting a line in half. Follows scrolling and changes of size or content.
 */
export function useMoreBelow(box: RefObject<HTMLElement | null>): boolean {
  const [more, setMore] = useState(false);
  useEffect(() => {
    const element = box.current;
    if (!element) return;
    const measure = () =>
      setMore(element.scrollHeight - element.scrollTop - element.clientHeight > 1);
    measure();
    element.addEventListener('scroll', measure, { passive: true });
    const resize = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(measure);
    resize?.observe(element);
    const content = typeof MutationObserver === 'undefined' ? null : new MutationObserver(measure);
    content?.observe(element, { childList: true, subtree: true });
    return () => {
      element.removeEventListener('scroll', measure);
      resize?.disconnect();
      content?.disconnect();
    };
  }, [box]);
  return more;
}
