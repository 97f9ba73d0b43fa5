// The limits of the number fields of the models card; the form refuses a value outside them
// before the save runs, with a text that names the limit.

export interface NumberLimit {
  key: string;
  min: number;
  max?: number;
  step: number;
}

export const NUMBER_LIMITS: Record<string, NumberLimit> = Object.fromEntries(
  (
    [
      { key: 'sync.interval_seconds', min: 30, step: 1 },
      { key: 'style.rebuild_every_sent', min: 0, step: 1 },
      { key: 'rag.sent_boost', min: 1, max: 5, step: 0.1 },
      { key: 'style.sample_size', min: 0, max: 5000, step: 1 },
      { key: 'rag.candidates', min: 5, max: 100, step: 1 },
      { key: 'rag.top_k', min: 1, max: 30, step: 1 },
    ] satisfies NumberLimit[]
  ).map((limit) => [limit.key, limit]),
);

export type LimitProblem =
  | { kind: 'empty' }
  | { kind: 'min'; min: number }
  | { kind: 'max'; max: number }
  | { kind: 'step'; step: number };

/** What is wrong with the typed text for this field, or null when it may be saved. */
export function limitProblem(limit: NumberLimit, raw: string): LimitProblem | null {
  const text = raw.trim().replace(',', '.');
  if (text === '') return { kind: 'empty' };
  const value = Number(text);
  if (!Number.isFinite(value)) return { kind: 'empty' };
  if (value < limit.min) return { kind: 'min', min: limit.min };
  if (limit.max !== undefined && value > limit.max) return { kind: 'max', max: limit.max };
  // Steps are counted from the minimum, in whole tenths so 1.3 is not refused by rounding.
  const steps = (value - limit.min) / limit.step;
  if (Math.abs(steps - Math.round(steps)) > 1e-9) return { kind: 'step', step: limit.step };
  return null;
}
