// Readers the context, corpus and training answers need beyond shape.ts: figures that default
// to zero, objects of counts by code, and a job that may be missing.
import { parseJob, type Job } from './jobs';
import { count, isRow, ShapeError } from './shape';

/** A figure of a report: absent reads as zero, a value that is no number is refused. */
export function figure(value: unknown): number {
  if (value === undefined || value === null) return 0;
  const n = count(value);
  if (n === null) throw new ShapeError();
  return n;
}

/** An object of counts by code; members that are not numbers are dropped. */
export function counts(value: unknown): Record<string, number> {
  if (!isRow(value)) return {};
  return Object.fromEntries(
    Object.entries(value).filter(
      (entry): entry is [string, number] =>
        typeof entry[1] === 'number' && Number.isFinite(entry[1]),
    ),
  );
}

/** The current or last job of a section, or null when the server has none. */
export const optionalJob = (value: unknown): Job | null =>
  value === undefined || value === null ? null : parseJob(value);
