// Figures the statistics row derives from the index and model answers.
import type { IndexStats } from '@/api/resources/jobs';
import type { LoadedModels } from '@/api/resources/models';
import { formatBytes } from '@/frame/format/bytes';

/** Letters that may be indexed; the total stands in when the server does not say. */
export const eligibleOf = (stats: IndexStats): number =>
  stats.emails_eligible ?? stats.emails_total;

/** Machine noise: every kind but real correspondence and the not yet classified. */
export function noiseOf(kinds: Record<string, number>): number {
  return Object.entries(kinds)
    .filter(([kind]) => kind !== 'personal' && kind !== 'unclassified')
    .reduce((sum, [, n]) => sum + n, 0);
}

/** The memory figure: the size held when the server can tell, "—" when it cannot. */
export function memoryFigure(models: LoadedModels | null): string {
  if (!models?.available) return '—';
  return models.total_bytes > 0 ? formatBytes(models.total_bytes) : '0';
}

/** Whether two readings of the same figures say the same. */
export function sameValues<T extends object>(a: T | null, b: T): boolean {
  return a === b || (a !== null && JSON.stringify(a) === JSON.stringify(b));
}
