// Checks of server answers at the boundary, shared by the context, corpus and training
// resources: a value of the wrong type is refused with one readable text instead of drawing
// half a screen from it.
import { t } from '../../i18n/translate';

export type Row = Record<string, unknown>;

export class AnswerShapeError extends Error {
  constructor(what: string) {
    super(`${t('Сервер прислал ответ в неожиданном виде')}: ${what}`);
    this.name = 'AnswerShapeError';
  }
}

export const isRow = (value: unknown): value is Row =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

export function row(value: unknown, what: string): Row {
  if (!isRow(value)) throw new AnswerShapeError(what);
  return value;
}

export function list(value: unknown, what: string): unknown[] {
  if (value === undefined || value === null) return [];
  if (!Array.isArray(value)) throw new AnswerShapeError(what);
  return value;
}

export const text = (value: unknown): string | null => (typeof value === 'string' ? value : null);

export const count = (value: unknown): number =>
  typeof value === 'number' && Number.isFinite(value) ? value : 0;

export const maybeCount = (value: unknown): number | null =>
  typeof value === 'number' && Number.isFinite(value) ? value : null;

export function requiredText(value: unknown, what: string): string {
  if (typeof value !== 'string') throw new AnswerShapeError(what);
  return value;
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

/** A server job as the context sections show it (the fields of the jobs list). */
export interface JobState {
  id: string;
  type: string;
  status: string;
  message: string | null;
  error: string | null;
  progress_current: number | null;
  progress_total: number | null;
}

export function job(value: unknown): JobState | null {
  if (value === undefined || value === null) return null;
  const j = row(value, 'job');
  return {
    id: text(j.id) ?? '',
    type: text(j.type) ?? '',
    status: requiredText(j.status, 'job.status'),
    message: text(j.message),
    error: text(j.error),
    progress_current: maybeCount(j.progress_current),
    progress_total: maybeCount(j.progress_total),
  };
}

export const isActiveJob = (j: JobState | null): boolean =>
  j !== null && (j.status === 'running' || j.status === 'queued');

export const postJson = (body?: unknown): RequestInit => ({
  method: 'POST',
  body: body === undefined ? undefined : JSON.stringify(body),
});
