// Style training on the server: the dataset of "known history → my reply" examples, the
// training runtime, adapter runs with their comparisons, the active adapter and the cloud
// teacher.
import { callJson } from '../client';
import { counts, figure, optionalJob } from './answerShape';
import type { Job } from './jobs';
import { enc, sendJson } from './send';
import { count, isRow, list, requiredText, row, ShapeError, text } from './shape';

const ADAPTER_TIMEOUT_MS = 20_000;
export const EXAMPLES_PAGE_SIZE = 5;

export type Split = 'train' | 'valid' | 'test';
export type ExampleTab = 'sample' | Split;

export interface DatasetReport {
  examples: number;
  groups: number;
  short_replies: number;
  admissions: { automatic: number; human: number };
  has_all_splits: boolean;
  skipped: Record<string, number>;
  splits: Record<Split, number>;
  error: string | null;
}

export interface Dataset {
  id: string;
  status: string;
  stale: boolean;
  report: DatasetReport;
}

export interface TrainingStats {
  dataset: Dataset | null;
  job: Job | null;
}

export interface Message {
  role: string;
  content: string;
}

export interface Example {
  id: string;
  document_id: string;
  provenance: { title: string; reply_id: string | null };
  messages: Message[];
}

export interface AdapterModel {
  key: string;
  label: string;
  warning: string | null;
  trainable: boolean;
}

export interface RunItem {
  id: string;
  status: string;
  model_key: string;
  created_at: string | null;
}

export interface AdapterOverview {
  supported: boolean;
  runtime_ready: boolean;
  epoch_training: boolean;
  models: AdapterModel[];
  teacher_models: string[];
  job: Job | null;
  runs: RunItem[];
  active_id: string | null;
  can_delete_runs: boolean;
}

export type Choice = 'baseline' | 'adapted' | 'tie' | 'reject';

export interface Comparison {
  index: number;
  choice: Choice | null;
  rewrite_problem: boolean;
  messages: Message[];
  expected: string;
  baseline: string;
  adapted: string;
  baseline_similarity: number | null;
  adapted_similarity: number | null;
}

export interface Tokenization {
  origins: { polza: number; edits: number; generated: number } | null;
  rejected: number;
  counts: { train: number | null };
  filtered_short: number | null;
  too_long: Record<string, number>;
}

export interface Run extends RunItem {
  parameters: {
    mode: string | null;
    task: string | null;
    iterations: number | null;
    epochs: number | null;
  };
  completed_steps: number;
  tokenization: Tokenization | null;
  error: string | null;
  activation_error: string | null;
  comparisons: Comparison[];
}

export interface TeacherPreview {
  ticket: string;
  rates: { input: number; output: number };
  prompt: string;
  masked: string;
}

export interface TeacherResult {
  answer: string;
  draft: string;
  tokens: { input: number | null; output: number | null };
  pair: unknown;
}

const CHOICES: readonly Choice[] = ['baseline', 'adapted', 'tie', 'reject'];

function parseDataset(value: unknown): Dataset | null {
  if (value === undefined || value === null) return null;
  const d = row(value);
  const r = isRow(d.report) ? d.report : {};
  const admissions = isRow(r.admissions) ? r.admissions : {};
  const splits = isRow(r.splits) ? r.splits : {};
  return {
    id: requiredText(d.id),
    status: text(d.status) ?? '',
    stale: d.stale === true,
    report: {
      examples: figure(r.examples),
      groups: figure(r.groups),
      short_replies: figure(r.short_replies),
      admissions: { automatic: figure(admissions.automatic), human: figure(admissions.human) },
      has_all_splits: r.has_all_splits === true,
      skipped: counts(r.skipped),
      splits: {
        train: figure(splits.train),
        valid: figure(splits.valid),
        test: figure(splits.test),
      },
      error: text(r.error),
    },
  };
}

export function parseTrainingStats(answer: unknown): TrainingStats {
  const s = row(answer);
  return { dataset: parseDataset(s.dataset), job: optionalJob(s.job) };
}

function message(value: unknown): Message {
  const m = row(value);
  return { role: text(m.role) ?? '', content: text(m.content) ?? '' };
}

function example(value: unknown): Example {
  const e = row(value);
  const provenance = isRow(e.provenance) ? e.provenance : {};
  return {
    id: requiredText(e.id),
    document_id: requiredText(e.document_id),
    provenance: { title: text(provenance.title) ?? '', reply_id: text(provenance.reply_id) },
    messages: list(e.messages).map(message),
  };
}

function runItem(value: unknown): RunItem {
  const r = row(value);
  return {
    id: requiredText(r.id),
    status: text(r.status) ?? '',
    model_key: text(r.model_key) ?? '',
    created_at: text(r.created_at),
  };
}

function model(value: unknown): AdapterModel {
  const m = row(value);
  return {
    key: requiredText(m.key),
    label: text(m.label) ?? requiredText(m.key),
    warning: text(m.warning),
    trainable: m.trainable !== false,
  };
}

export function parseOverview(answer: unknown): AdapterOverview {
  const o = row(answer);
  return {
    supported: o.supported === true,
    runtime_ready: o.runtime_ready === true,
    epoch_training: o.epoch_training === true,
    models: list(o.models).map(model),
    teacher_models: list(o.teacher_models).filter((m): m is string => typeof m === 'string'),
    job: optionalJob(o.job),
    runs: list(o.runs).map(runItem),
    active_id: text(o.active_id),
    can_delete_runs: o.can_delete_runs === true,
  };
}

function comparison(value: unknown, position: number): Comparison {
  const c = row(value);
  const choice = CHOICES.find((option) => option === c.choice) ?? null;
  return {
    index: typeof c.index === 'number' ? c.index : position,
    choice,
    rewrite_problem: c.rewrite_problem === true,
    messages: list(c.messages).map(message),
    expected: text(c.expected) ?? '',
    baseline: text(c.baseline) ?? '',
    adapted: text(c.adapted) ?? '',
    baseline_similarity: count(c.baseline_similarity),
    adapted_similarity: count(c.adapted_similarity),
  };
}

function tokenization(metrics: unknown): Tokenization | null {
  if (!isRow(metrics) || !isRow(metrics.tokenization)) return null;
  const tk = metrics.tokenization;
  const origins = isRow(tk.origins)
    ? {
        polza: figure(tk.origins.polza),
        edits: figure(tk.origins.edits),
        generated: figure(tk.origins.generated),
      }
    : null;
  return {
    origins,
    rejected: figure(tk.rejected),
    counts: { train: isRow(tk.counts) ? count(tk.counts.train) : null },
    filtered_short: count(tk.filtered_short),
    too_long: counts(tk.too_long),
  };
}

export function parseRun(answer: unknown): Run {
  const r = row(answer);
  const p = isRow(r.parameters) ? r.parameters : {};
  return {
    ...runItem(r),
    parameters: {
      mode: text(p.mode),
      task: text(p.task),
      iterations: count(p.iterations),
      epochs: count(p.epochs),
    },
    completed_steps: figure(r.completed_steps),
    tokenization: tokenization(r.metrics),
    error: text(r.error),
    activation_error: text(r.activation_error),
    comparisons: list(r.comparisons).map(comparison),
  };
}

export const fetchTrainingStats = async (signal?: AbortSignal) =>
  parseTrainingStats(await callJson('/api/context/training/stats', { signal }));

export async function fetchExamples(
  datasetId: string,
  tab: ExampleTab,
  offset: number,
  signal?: AbortSignal,
): Promise<Example[]> {
  const params = new URLSearchParams({ dataset_id: datasetId });
  if (tab === 'sample') params.set('sample', 'true');
  else params.set('split', tab);
  params.set('offset', String(offset));
  params.set('limit', String(EXAMPLES_PAGE_SIZE));
  const answer = row(await callJson(`/api/context/training/examples?${params}`, { signal }));
  return list(answer.items).map(example);
}

export const startDataset = () => sendJson('POST', '/api/jobs/training_dataset/start');

export const datasetExportPath = (id: string) =>
  `/api/context/training/export?dataset_id=${enc(id)}`;

export const fetchOverview = async () =>
  parseOverview(await callJson('/api/context/adapters', { timeoutMs: ADAPTER_TIMEOUT_MS }));

export const fetchRun = async (id: string) =>
  parseRun(await callJson(`/api/context/adapters/${enc(id)}`, { timeoutMs: ADAPTER_TIMEOUT_MS }));

export const startRuntime = () => sendJson('POST', '/api/jobs/adapter_runtime/start');

export interface TrainingRequest {
  dataset_id: string;
  model_key: string;
  max_seq_length: number;
  mode?: string;
  epochs?: number;
  iterations: number | null;
  teacher_pairs?: unknown[];
}

/** Answers the new run, when the server sent one. */
export async function startTraining(request: TrainingRequest): Promise<Run | null> {
  const answer = await sendJson('POST', '/api/context/adapters', request);
  return isRow(answer) && isRow(answer.run) ? parseRun(answer.run) : null;
}

async function runAction(id: string, action: 'pause' | 'resume' | 'activate'): Promise<Run | null> {
  const answer = await sendJson('POST', `/api/context/adapters/${enc(id)}/${action}`);
  return isRow(answer) && isRow(answer.run) ? parseRun(answer.run) : null;
}

export const pauseRun = (id: string) => runAction(id, 'pause');
export const resumeRun = (id: string) => runAction(id, 'resume');
export const activateRun = (id: string) => runAction(id, 'activate');

export const rollbackToDefault = () => sendJson('POST', '/api/context/adapters/rollback/default');

export const deleteRun = (id: string) => sendJson('DELETE', `/api/context/adapters/${enc(id)}`);

export async function reviewComparison(id: string, index: number, choice: Choice): Promise<Run> {
  return parseRun(
    await sendJson('POST', `/api/context/adapters/${enc(id)}/review`, { index, choice }),
  );
}

export async function teacherPreview(
  datasetId: string,
  teacherModel: string,
  offset: number,
): Promise<TeacherPreview> {
  const p = row(
    await sendJson('POST', '/api/context/adapters/teacher/preview', {
      dataset_id: datasetId,
      model: teacherModel,
      offset,
    }),
  );
  const rates = row(p.rates);
  return {
    ticket: requiredText(p.ticket),
    rates: { input: figure(rates.input), output: figure(rates.output) },
    prompt: text(p.prompt) ?? '',
    masked: requiredText(p.masked),
  };
}

export async function teacherSend(datasetId: string, ticket: string): Promise<TeacherResult> {
  const r = row(
    await sendJson('POST', '/api/context/adapters/teacher/send', {
      dataset_id: datasetId,
      ticket,
      confirmed: true,
    }),
  );
  const tokens = isRow(r.tokens) ? r.tokens : {};
  if (r.pair === undefined || r.pair === null) throw new ShapeError();
  return {
    answer: text(r.answer) ?? '',
    draft: text(r.draft) ?? '',
    tokens: { input: count(tokens.input), output: count(tokens.output) },
    pair: r.pair,
  };
}
