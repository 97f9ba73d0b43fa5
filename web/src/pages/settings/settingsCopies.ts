// The page keeps two copies of the settings: the working copy the controls edit and the saved
// copy the server last answered. This rule decides what a save keeps.
import type { AppSettings as Settings } from '@/api/resources/settings';

const same = (a: unknown, b: unknown) => JSON.stringify(a) === JSON.stringify(b);

/**
 * The working copy after a save answered: the server's settings, except for keys the user
 * edited while the request was on its way (they differ from what was sent and stay).
 */
export function afterSave(answer: Settings, sent: Settings, current: Settings): Settings {
  const next: Settings = { ...answer };
  for (const [key, value] of Object.entries(current)) {
    if (!same(value, sent[key])) next[key] = value;
  }
  return next;
}
