// Checking server answers at the boundary. A resource module turns the answer into its typed
// record here or raises ShapeError with the user's text, so a page never draws half a record
// from a value of the wrong type.
import { t } from '@/i18n/translate';

export type Row = Record<string, unknown>;

export class ShapeError extends Error {
  constructor(message = 'Сервер прислал ответ в неожиданном виде') {
    super(t(message));
    this.name = 'ShapeError';
  }
}

export const isRow = (value: unknown): value is Row =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

export function row(value: unknown): Row {
  if (!isRow(value)) throw new ShapeError();
  return value;
}

export function text(value: unknown): string | null {
  return typeof value === 'string' ? value : null;
}

export function count(value: unknown): number | null {
  return typeof value === 'number' && Number.isFinite(value) ? value : null;
}

export function identifier(value: unknown): string | number | null {
  return typeof value === 'string' || typeof value === 'number' ? value : null;
}

/** A list field: absent or null is empty, anything but a list is refused. */
export function list(value: unknown): unknown[] {
  if (value === undefined || value === null) return [];
  if (!Array.isArray(value)) throw new ShapeError();
  return value;
}

/** A list of texts; entries of another type are dropped. */
export function texts(value: unknown): string[] {
  return list(value).filter((item): item is string => typeof item === 'string');
}

/** The record's id, which every action on it needs: a record without one is refused. */
export function requiredId(value: unknown): string | number {
  const id = identifier(value);
  if (id === null) throw new ShapeError();
  return id;
}

export function requiredText(value: unknown): string {
  if (typeof value !== 'string') throw new ShapeError();
  return value;
}

/**
 * The records of a list answer. An answer that is no list is refused; a single broken record is
 * left out, so one bad row does not hide all the others.
 */
export function records<T>(value: unknown, parse: (item: unknown) => T): T[] {
  return list(value).flatMap((item) => {
    try {
      return [parse(item)];
    } catch {
      return [];
    }
  });
}
