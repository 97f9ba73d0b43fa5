// The page keeps two copies of the settings: the working copy the controls edit and the saved
// copy the server last answered. These rules decide what a save sends and what it keeps.
import type { Settings } from './settingsApi';

const same = (a: unknown, b: unknown) => JSON.stringify(a) === JSON.stringify(b);

/** The working copy's keys whose JSON text differs from the saved copy's. */
export function changedKeys(working: Settings, saved: Settings): Settings {
  const changes: Settings = {};
  for (const [key, value] of Object.entries(working)) {
    if (!same(value, saved[key])) changes[key] = value;
  }
  return changes;
}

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
