// The answer being streamed, kept outside the thread's state: each delta re-renders only the
// message that shows it, not the conversation around it.
import type { ThreadMessage } from './answer';

export interface LiveAnswer {
  readonly id: string;
  get: () => ThreadMessage;
  subscribe: (listener: () => void) => () => void;
  /** Publishes a new snapshot of the answer to its message. */
  set: (message: ThreadMessage) => void;
}

export function liveAnswer(initial: ThreadMessage): LiveAnswer {
  let current = initial;
  const listeners = new Set<() => void>();
  return {
    id: initial.id,
    get: () => current,
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    set(message) {
      current = message;
      for (const listener of listeners) listener();
    },
  };
}
