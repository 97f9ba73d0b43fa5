import { ApiError, isTimeout } from '@/api/errors';
import type { AdapterModel, Dataset, Run, TeacherPreview } from '@/api/resources/training';
import { t } from '@/i18n/translate';
import { RUN_STATUS_LABELS, TEACHER_NAME, type Mode } from './trainingLabels';

export const LIMIT_MIN = 20;
export const LIMIT_MAX = 2000;
export const SAMPLE_SIZE = 100;
export const TEACHER_PAIRS_MAX = 5;

/** A dataset that training and its examples may use: ready and built from today's corpus. */
export const isCurrent = (dataset: Dataset | null): dataset is Dataset =>
  dataset !== null && dataset.status === 'ready' && !dataset.stale;

/** The limit as an integer in range, else null. */
export function parseLimit(raw: string): number | null {
  const trimmed = raw.trim();
  if (!/^\d+$/.test(trimmed)) return null;
  const value = Number(trimmed);
  return value >= LIMIT_MIN && value <= LIMIT_MAX ? value : null;
}

/** With epochs and the whole dataset chosen, the limit field is not in play. */
export const limitValid = (raw: string, epochTraining: boolean, whole: boolean) =>
  (epochTraining && whole) || parseLimit(raw) !== null;

export interface StepPlan {
  perEpoch: number;
  epochs: number;
  steps: number;
}

export function stepPlan(
  train: number,
  whole: boolean,
  limit: number | null,
  epochs: number,
): StepPlan {
  const perEpoch = whole || limit === null ? train : Math.min(train, limit);
  return { perEpoch, epochs, steps: perEpoch * epochs };
}

export interface TrainGate {
  somethingRuns: boolean;
  jobActive: boolean;
  limitValid: boolean;
  mode: Mode;
  chosenPairs: number;
  model: AdapterModel | null;
  dataset: Dataset | null;
}

export const canTrain = (g: TrainGate) =>
  !g.somethingRuns &&
  !g.jobActive &&
  g.limitValid &&
  (g.mode !== 'teacher' || g.chosenPairs > 0) &&
  g.model !== null &&
  g.model.trainable &&
  isCurrent(g.dataset) &&
  g.dataset.report.has_all_splits;

/** The style may go on only after every pair is rated and the trained model won at least once. */
export function canActivate(run: Run): boolean {
  if (run.status !== 'ready' || run.activation_error) return false;
  const choices = run.comparisons.map((c) => c.choice);
  return (
    choices.length > 0 &&
    choices.every((c) => c !== null) &&
    choices.some((c) => c === 'adapted' || c === 'tie')
  );
}

/** The one text a failed load of the adapters or a run shows. */
export function loadFailureText(failure: unknown): string {
  if (isTimeout(failure)) return t('Сервер не ответил за 20 секунд.');
  if (failure instanceof ApiError && failure.status !== undefined) {
    if (failure.status >= 500) return `${t('Ошибка сервера')} (HTTP ${failure.status})`;
    return failure.message;
  }
  return t('Не удалось получить данные обучения. Проверьте подключение к серверу.');
}

export const runStatusLabel = (status: string) =>
  RUN_STATUS_LABELS[status] ? t(RUN_STATUS_LABELS[status]) : status;

export function modeLabel(mode: string): string {
  if (mode === 'rewrite') return t('Редактор стиля');
  if (mode === 'teacher') return `${t('Редактор с ')}${TEACHER_NAME}`;
  return t('По переписке');
}

export const runMode = (run: Run) => run.parameters.mode ?? run.parameters.task ?? 'correspondence';

/** "model · 31.12.26, 14:05 · 1a2b3c4d": the key, its short date and time, the id's start. */
export function runLabel(
  run: { id: string; model_key: string; created_at: string | null },
  locale?: string,
): string {
  const parts = [run.model_key];
  const date = run.created_at ? new Date(run.created_at) : null;
  if (date && !Number.isNaN(date.getTime())) {
    parts.push(
      date.toLocaleString(locale, { dateStyle: 'short', timeStyle: 'short', hourCycle: 'h23' }),
    );
  }
  parts.push(run.id.slice(0, 8));
  return parts.join(' · ');
}

/** The rough cost of one example at 500 input and 250 output tokens, in roubles. */
export const teacherEstimate = (rates: TeacherPreview['rates']) =>
  (500 * rates.input + 250 * rates.output) / 1_000_000;

export const percent = (value: number | null) =>
  value === null ? '—' : `${Math.round(value * 100)} %`;
