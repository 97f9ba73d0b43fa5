// What the page has already announced, per installation, so that a reload or a second
// window does not announce it again.
import { installationKey } from '../installationKey';

const MAIL_MARK = 'morvessa:mail-notified-until';
const AGENDA_SHOWN = 'morvessa:agenda-notified-v1';
const AGENDA_ARMED = 'morvessa:agenda-mobile-armed-v1';
/** How long an agenda mark is kept; older notices are no longer announced at all. */
export const AGENDA_KEEP_MS = 370 * 24 * 3600 * 1000;
const KEEP_ENTRIES = 1000;

export function readMailMark(): string | null {
  return (
    localStorage.getItem(`${MAIL_MARK}:${installationKey()}`) ?? localStorage.getItem(MAIL_MARK)
  );
}

export function writeMailMark(iso: string): void {
  localStorage.setItem(`${MAIL_MARK}:${installationKey()}`, iso);
}

export type AgendaStoreName = 'shown' | 'armed';
export type AgendaMarks = Record<string, number>;

function storageKey(name: AgendaStoreName): string {
  return `${name === 'shown' ? AGENDA_SHOWN : AGENDA_ARMED}:${installationKey()}`;
}

/** Entries that are still worth keeping: finite, not older than 370 days, the newest 1000. */
function pruned(marks: AgendaMarks, now: number): AgendaMarks {
  const kept = Object.entries(marks)
    .filter(([, at]) => typeof at === 'number' && Number.isFinite(at) && now - at <= AGENDA_KEEP_MS)
    .sort((a, b) => b[1] - a[1])
    .slice(0, KEEP_ENTRIES);
  return Object.fromEntries(kept);
}

export function readAgendaMarks(name: AgendaStoreName): AgendaMarks {
  try {
    const parsed: unknown = JSON.parse(localStorage.getItem(storageKey(name)) ?? '{}');
    if (typeof parsed !== 'object' || parsed === null || Array.isArray(parsed)) return {};
    return parsed as AgendaMarks;
  } catch {
    return {};
  }
}

export function addAgendaMarks(
  name: AgendaStoreName,
  entries: readonly { key: string; at: number }[],
  now: number = Date.now(),
): void {
  const marks = readAgendaMarks(name);
  for (const { key, at } of entries) marks[key] = at;
  localStorage.setItem(storageKey(name), JSON.stringify(pruned(marks, now)));
}
