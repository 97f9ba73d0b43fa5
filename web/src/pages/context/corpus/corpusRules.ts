import type { CorpusDocument, CorpusStats } from '@/api/resources/corpus';

export interface PagerState {
  first: number;
  last: number;
  total: number;
  canBack: boolean;
  canForward: boolean;
}

/** The pager for a list page at `offset`, or null when everything fits on one page. */
export function pagerState(
  offset: number,
  shown: number,
  total: number,
  size: number,
): PagerState | null {
  if (total <= size) return null;
  return {
    first: shown === 0 ? offset : offset + 1,
    last: offset + shown,
    total,
    canBack: offset > 0,
    canForward: offset + size < total,
  };
}

/** The count beside a queue button. */
export function queueCount(stats: CorpusStats | null, queue: string): number {
  if (!stats) return 0;
  if (queue === 'technical') return stats.technical_count;
  return stats.qualification_counts[queue] ?? 0;
}

export const canConfirm = (doc: CorpusDocument) => doc.status === 'ready';

export interface RetryBlockers {
  actionRunning: boolean;
  editing: boolean;
  corpusJobRunning: boolean;
}

export const canRetry = (doc: CorpusDocument, blockers: RetryBlockers) =>
  !doc.excluded && !blockers.actionRunning && !blockers.editing && !blockers.corpusJobRunning;

export const reasonEntries = (reasons: Record<string, number>) =>
  Object.entries(reasons).filter(([, n]) => n > 0);

export const ANALYSIS_MAX_LENGTH = 100_000;
