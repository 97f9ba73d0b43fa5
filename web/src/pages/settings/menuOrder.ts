// The menu order card's list: the movable sections (every one but the context page), those
// named in the saved order first, then the rest in the default order.
import { NAVIGATION, orderNavigation, type NavEntry } from '@/frame/layout/navigation';

export const MOVABLE: readonly NavEntry[] = NAVIGATION.filter((entry) => entry.path !== '/context');

export function menuEntries(order: readonly string[] | null): NavEntry[] {
  return orderNavigation(MOVABLE, order);
}

/** A dragged row leaves its place and takes the target's position. */
export function moveTo<T>(list: readonly T[], from: number, to: number): T[] {
  if (from === to || from < 0 || to < 0 || from >= list.length || to >= list.length)
    return [...list];
  const next = [...list];
  const [moved] = next.splice(from, 1);
  next.splice(to, 0, moved);
  return next;
}

/** "Выше" and "Ниже": the row changes place with its neighbour. */
export function swapWith<T>(list: readonly T[], index: number, delta: -1 | 1): T[] {
  const other = index + delta;
  if (other < 0 || other >= list.length) return [...list];
  const next = [...list];
  [next[index], next[other]] = [next[other], next[index]];
  return next;
}
