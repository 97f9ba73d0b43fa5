// The server's long-running jobs: the runs with their progress, the types it can start, and the
// figures of the search index they build.
import { callJson } from '../client';
import { polledRead, type ReadOptions } from './polled';
import { enc, sendJson } from './send';
import {
  count,
  isRow,
  records,
  requiredId,
  requiredText,
  row,
  ShapeError,
  text,
  texts,
} from './shape';

export const JOB_STATUSES = ['queued', 'running', 'done', 'failed', 'paused'] as const;
/** One of the known states, or a state this client does not know, kept as the server wrote it. */
export type JobStatus = (typeof JOB_STATUSES)[number] | (string & {});

export interface Job {
  id: string | number;
  type: string;
  status: JobStatus;
  message: string | null;
  error: string | null;
  progress_current: number | null;
  progress_total: number | null;
  created_at: string | null;
  started_at: string | null;
  finished_at: string | null;
}

export const isActive = (job: Pick<Job, 'status'>): boolean =>
  job.status === 'running' || job.status === 'queued';

// Progress the server cannot know is null; a negative count is no progress anyone can show.
function progress(value: unknown): number | null {
  const figure = count(value);
  return figure !== null && figure >= 0 ? figure : null;
}

export function parseJob(value: unknown): Job {
  const item = row(value);
  return {
    id: requiredId(item.id),
    type: requiredText(item.type),
    status: text(item.status) ?? '',
    message: text(item.message),
    error: text(item.error),
    progress_current: progress(item.progress_current),
    progress_total: progress(item.progress_total),
    created_at: text(item.created_at),
    started_at: text(item.started_at),
    finished_at: text(item.finished_at),
  };
}

const readJobs = polledRead((answer): Job[] => {
  const list = isRow(answer) ? answer.jobs : answer;
  if (list !== undefined && list !== null && !Array.isArray(list)) {
    throw new ShapeError('Сервер прислал список операций в неожиданном виде');
  }
  return records(list, parseJob);
});

/**
 * The most recent runs, newest first. Some servers wrap the list as {jobs: [...]}. Polled: an
 * unchanged answer gives back the same list.
 */
export async function fetchJobs(limit = 50, options: ReadOptions = {}): Promise<Job[]> {
  return readJobs(`/api/jobs?limit=${limit}`, options);
}

function sameRun(a: Job, b: Job): boolean {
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

/** Whether two readings of the runs say the same, run by run. */
export function sameRuns(a: readonly Job[], b: readonly Job[]): boolean {
  return a.length === b.length && a.every((run, index) => sameRun(run, b[index]));
}

/**
 * A new reading of the runs with every unchanged run kept as the object already shown, and the
 * old list itself when nothing changed, so that a poll bringing nothing new redraws nothing.
 */
export function keepUnchanged(previous: Job[] | null, next: Job[]): Job[] {
  if (!previous || previous === next) return next;
  if (sameRuns(previous, next)) return previous;
  const known = new Map(previous.map((run) => [run.id, run]));
  return next.map((run) => {
    const old = known.get(run.id);
    return old && sameRun(old, run) ? old : run;
  });
}

/** The job types the server knows, in its order, each once. */
export async function fetchJobTypes(options: ReadOptions = {}): Promise<string[]> {
  const names = texts(await callJson<unknown>('/api/jobs/types', options));
  return [...new Set(names.filter((name) => name !== ''))];
}

export const startJob = (type: string) => sendJson('POST', `/api/jobs/${enc(type)}/start`);

export interface IndexStats {
  emails_indexed: number;
  /** Absent on servers that do not tell eligible letters apart: use emails_total instead. */
  emails_eligible: number | null;
  emails_total: number;
  chunks: number;
  emails_unsearchable: number;
  /** Letters by kind: `personal` is real correspondence, `unclassified` not yet sorted. */
  kinds: Record<string, number>;
}

export function parseIndexStats(value: unknown): IndexStats {
  const item = row(value);
  const kinds: Record<string, number> = {};
  if (isRow(item.kinds)) {
    for (const [kind, n] of Object.entries(item.kinds)) {
      const figure = count(n);
      if (figure !== null) kinds[kind] = figure;
    }
  }
  return {
    emails_indexed: count(item.emails_indexed) ?? 0,
    emails_eligible: count(item.emails_eligible),
    emails_total: count(item.emails_total) ?? 0,
    chunks: count(item.chunks) ?? 0,
    emails_unsearchable: count(item.emails_unsearchable) ?? 0,
    kinds,
  };
}

const readIndexStats = polledRead(parseIndexStats);

/** Polled: an unchanged answer gives back the same figures. */
export async function fetchIndexStats(options: ReadOptions = {}): Promise<IndexStats> {
  return readIndexStats('/api/jobs/index/stats', options);
}
