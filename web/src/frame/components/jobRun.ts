// Runs of server jobs as the job displays read them. A list that is not a list is refused as a
// whole (the display reports it and keeps what it shows); inside a list, a row without an id or
// type is left out and a field of the wrong type reads as missing, so one odd run cannot hide
// the others. Progress that is negative or not a number counts as unknown.
import type { JobRun } from './JobCard';

export class JobsShapeError extends Error {
  constructor(what: string) {
    super(what);
    this.name = 'JobsShapeError';
  }
}

type Row = Record<string, unknown>;

const isRow = (value: unknown): value is Row =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

const text = (value: unknown): string | null => (typeof value === 'string' ? value : null);

function count(value: unknown): number | null {
  return typeof value === 'number' && Number.isFinite(value) && value >= 0 ? value : null;
}

function job(row: unknown): JobRun | null {
  if (!isRow(row)) return null;
  const id = typeof row.id === 'number' ? String(row.id) : text(row.id);
  const type = text(row.type);
  if (!id || !type) return null;
  return {
    id,
    type,
    status: text(row.status) ?? '',
    message: text(row.message),
    error: text(row.error),
    progress_current: count(row.progress_current),
    progress_total: count(row.progress_total),
    created_at: text(row.created_at),
    started_at: text(row.started_at),
    finished_at: text(row.finished_at),
  };
}

export function parseJobs(answer: unknown): JobRun[] {
  if (!Array.isArray(answer)) {
    throw new JobsShapeError('Сервер прислал список операций в неожиданном виде');
  }
  return answer.map(job).filter((item): item is JobRun => item !== null);
}

function sameJob(a: JobRun, b: JobRun): boolean {
  return (
    a.id === b.id &&
    a.type === b.type &&
    a.status === b.status &&
    a.message === b.message &&
    a.error === b.error &&
    a.progress_current === b.progress_current &&
    a.progress_total === b.progress_total &&
    a.created_at === b.created_at &&
    a.started_at === b.started_at &&
    a.finished_at === b.finished_at
  );
}

/**
 * The new list with every unchanged run kept as the object already shown, and the old list
 * itself when nothing changed, so a poll that brings nothing new renders nothing.
 */
export function keepUnchanged(previous: JobRun[] | null, next: JobRun[]): JobRun[] {
  if (!previous) return next;
  const known = new Map(previous.map((item) => [item.id, item]));
  let changed = previous.length !== next.length;
  const merged = next.map((item, index) => {
    const old = known.get(item.id);
    if (old && sameJob(old, item)) {
      if (previous[index] !== old) changed = true;
      return old;
    }
    changed = true;
    return item;
  });
  return changed ? merged : previous;
}
