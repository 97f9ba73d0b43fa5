// The server's long-running jobs: the runs with their progress, the types it can start, and the
// figures of the search index they build.
import { callJson } from '../client';
import { enc, sendJson } from './send';
import { count, isRow, records, requiredId, requiredText, row, text, texts } from './shape';

export const JOB_STATUSES = ['queued', 'running', 'done', 'failed', 'paused'] as const;
export type JobStatus = (typeof JOB_STATUSES)[number];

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

function status(value: unknown): JobStatus {
  return JOB_STATUSES.find((known) => known === value) ?? 'queued';
}

export function parseJob(value: unknown): Job {
  const item = row(value);
  return {
    id: requiredId(item.id),
    type: requiredText(item.type),
    status: status(item.status),
    message: text(item.message),
    error: text(item.error),
    progress_current: count(item.progress_current),
    progress_total: count(item.progress_total),
    created_at: text(item.created_at),
    started_at: text(item.started_at),
    finished_at: text(item.finished_at),
  };
}

/** The most recent runs, newest first. Some servers wrap the list as {jobs: [...]}. */
export async function fetchJobs(limit = 50, signal?: AbortSignal): Promise<Job[]> {
  const answer = await callJson<unknown>(`/api/jobs?limit=${limit}`, {
    cache: 'no-store',
    signal,
  });
  return records(isRow(answer) ? answer.jobs : answer, parseJob);
}

/** The job types the server knows, in its order. */
export async function fetchJobTypes(): Promise<string[]> {
  return texts(await callJson<unknown>('/api/jobs/types'));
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

export async function fetchIndexStats(): Promise<IndexStats> {
  return parseIndexStats(await callJson<unknown>('/api/jobs/index/stats', { cache: 'no-store' }));
}
