// Copies of each draft record outside the database: in memory and in local storage. They
// are written synchronously on every save, so text typed just before the window closes
// survives even when the database write never finishes.

import type { DraftRecord } from './draftTypes';

export const DRAFTS_EVENT = 'morvessa:mail-drafts';
const PREFIX = 'morvessa:mail-draft:';

const memory = new Map<string, DraftRecord>();

export const storageKey = (key: string): string => `${PREFIX}${key}`;

function parse(text: string | null): DraftRecord | null {
  if (!text) return null;
  try {
    const value = JSON.parse(text) as DraftRecord;
    return value && typeof value === 'object' && typeof value.updatedAt === 'number' ? value : null;
  } catch {
    return null;
  }
}

export function readLocal(key: string): DraftRecord | null {
  try {
    return parse(localStorage.getItem(storageKey(key)));
  } catch {
    return null;
  }
}

/** Writes the record unless local storage already holds a newer one (from another window). */
export function writeLocal(record: DraftRecord): boolean {
  try {
    const current = readLocal(record.key);
    if (current && current.updatedAt > record.updatedAt) return true;
    localStorage.setItem(storageKey(record.key), JSON.stringify(record));
    return true;
  } catch {
    return false;
  }
}

export function removeLocal(key: string): void {
  try {
    localStorage.removeItem(storageKey(key));
  } catch {
    // Nothing to clean up when storage is unavailable.
  }
}

export function localRecordsOf(scope: string): DraftRecord[] {
  const records: DraftRecord[] = [];
  try {
    const prefix = storageKey(`${scope}:`);
    for (let i = 0; i < localStorage.length; i += 1) {
      const name = localStorage.key(i);
      if (!name || !name.startsWith(prefix)) continue;
      const record = parse(localStorage.getItem(name));
      if (record) records.push(record);
    }
  } catch {
    // An unreadable storage simply contributes nothing.
  }
  return records;
}

export const readMemory = (key: string): DraftRecord | null => memory.get(key) ?? null;

export function writeMemory(record: DraftRecord): void {
  const current = memory.get(record.key);
  if (!current || current.updatedAt <= record.updatedAt) memory.set(record.key, record);
}

/** Drops the memory copy once the database holds that very version (or a newer one). */
export function releaseMemory(key: string, updatedAt: number): void {
  const current = memory.get(key);
  if (current && current.updatedAt <= updatedAt) memory.delete(key);
}

export const memoryRecordsOf = (scope: string): DraftRecord[] =>
  [...memory.values()].filter((record) => record.scope === scope);

export function newest(...records: (DraftRecord | null | undefined)[]): DraftRecord | null {
  let best: DraftRecord | null = null;
  for (const record of records) {
    if (record && (!best || record.updatedAt > best.updatedAt)) best = record;
  }
  return best;
}

export function announce(): void {
  window.dispatchEvent(new CustomEvent(DRAFTS_EVENT));
}

/** Calls `onChange` for changes in this window and, through storage events, in others; the
 * argument is the draft key when known. */
export function subscribeDrafts(onChange: (key: string | null) => void): () => void {
  const local = () => onChange(null);
  const other = (event: StorageEvent) => {
    if (event.key === null) onChange(null);
    else if (event.key.startsWith(PREFIX)) onChange(event.key.slice(PREFIX.length));
  };
  window.addEventListener(DRAFTS_EVENT, local);
  window.addEventListener('storage', other);
  return () => {
    window.removeEventListener(DRAFTS_EVENT, local);
    window.removeEventListener('storage', other);
  };
}
