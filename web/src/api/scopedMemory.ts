import { currentScope } from './scope';

export interface ScopedMemory<T> {
  get(): T;
  set(value: T): void;
}

/**
 * A value a page keeps in memory across its remounts (the list it showed, where it was
 * scrolled), held for one account only: after a change of server or key it reads as `empty`,
 * so one account's data never shows under another.
 */
export function scopedMemory<T>(empty: T): ScopedMemory<T> {
  let owner: string | null = null;
  let value = empty;
  return {
    get: () => (owner === currentScope() ? value : empty),
    set: (next) => {
      owner = currentScope();
      value = next;
    },
  };
}
