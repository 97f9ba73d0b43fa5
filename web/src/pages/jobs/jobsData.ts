// The index figures, the loaded models and the type list as the jobs page reads them: an
// answer of the wrong shape is refused as a whole, a field of the wrong type reads as missing.
import { JobsShapeError } from '../../frame/components/jobRun';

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

type Row = Record<string, unknown>;

const isRow = (value: unknown): value is Row =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

const text = (value: unknown): string | null => (typeof value === 'string' ? value : null);

function count(value: unknown): number | null {
  return typeof value === 'number' && Number.isFinite(value) && value >= 0 ? value : null;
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

/** Whether two readings of the same figures say the same. */
export function sameValues<T extends object>(a: T | null, b: T): boolean {
  return a !== null && JSON.stringify(a) === JSON.stringify(b);
}
