// The jobs answers as the page reads them. A list that is not a list is refused as a whole
// (the page reports it and keeps what it shows); inside a list, a row without an id or type
// is left out and a field of the wrong type reads as missing, so one odd run cannot hide the
// others. Progress that is negative or not a number counts as unknown.

export interface Job {
  id: string;
  type: string;
  status: string;
  message: string | null;
  error: string | null;
  progress_current: number | null;
  progress_total: number | null;
  created_at: string | null;
  started_at: string | null;
  finished_at: string | null;
}

export interface IndexStats {
  emailsIndexed: number;
  /** Letters that may be indexed; the total stands in when the server does not say. */
  emailsEligible: number;
  emailsTotal: number;
  chunks: number;
  emailsUnsearchable: number;
  personal: number;
  /** Every kind but real correspondence and the not yet classified. */
  noise: number;
}

export interface LoadedModels {
  available: boolean;
  totalBytes: number;
  names: string[];
}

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

function job(row: unknown): Job | null {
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

export function parseJobs(answer: unknown): Job[] {
  if (!Array.isArray(answer)) {
    throw new JobsShapeError('Сервер прислал список операций в неожиданном виде');
  }
  return answer.map(job).filter((item): item is Job => item !== null);
}

/** Type names in the server's order; anything that is not a name is left out. */
export function parseJobTypes(answer: unknown): string[] {
  if (!Array.isArray(answer)) {
    throw new JobsShapeError('Сервер прислал список операций в неожиданном виде');
  }
  return [...new Set(answer.filter((item): item is string => typeof item === 'string' && !!item))];
}

export function parseIndexStats(answer: unknown): IndexStats {
  if (!isRow(answer))
    throw new JobsShapeError('Сервер прислал статистику индекса в неожиданном виде');
  const kinds = isRow(answer.kinds) ? answer.kinds : {};
  let noise = 0;
  for (const [kind, value] of Object.entries(kinds)) {
    if (kind !== 'personal' && kind !== 'unclassified') noise += count(value) ?? 0;
  }
  const total = count(answer.emails_total) ?? 0;
  return {
    emailsIndexed: count(answer.emails_indexed) ?? 0,
    emailsEligible: count(answer.emails_eligible) ?? total,
    emailsTotal: total,
    chunks: count(answer.chunks) ?? 0,
    emailsUnsearchable: count(answer.emails_unsearchable) ?? 0,
    personal: count(kinds.personal) ?? 0,
    noise,
  };
}

export function parseLoadedModels(answer: unknown): LoadedModels {
  if (!isRow(answer)) throw new JobsShapeError('Сервер прислал список моделей в неожиданном виде');
  const models = Array.isArray(answer.models) ? answer.models : [];
  return {
    available: answer.available === true,
    totalBytes: count(answer.total_bytes) ?? 0,
    names: models
      .map((model) => (isRow(model) ? text(model.name) : null))
      .filter((name): name is string => !!name),
  };
}

function sameJob(a: Job, b: Job): boolean {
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
export function keepUnchanged(previous: Job[] | null, next: Job[]): Job[] {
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

/** Whether two readings of the same figures say the same. */
export function sameValues<T extends object>(a: T | null, b: T): boolean {
  return a !== null && JSON.stringify(a) === JSON.stringify(b);
}
