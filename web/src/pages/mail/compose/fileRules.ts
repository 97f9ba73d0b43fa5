// Limits of attachments on letters that leave through the server.

import { formatBytes } from '@/frame/format/bytes';
import { t } from '@/i18n/translate';

export const MAX_TOTAL_BYTES = 20 * 1024 * 1024;
export const MAX_FILES = 10;

export interface Sized {
  name: string;
  size: number;
}

/** Adds files, skipping those already attached (same name and size). */
export function addFiles<T extends Sized>(current: T[], incoming: T[]): T[] {
  const next = [...current];
  for (const file of incoming) {
    if (!next.some((other) => other.name === file.name && other.size === file.size)) {
      next.push(file);
    }
  }
  return next;
}

export const totalSize = (files: Sized[]): number =>
  files.reduce((sum, file) => sum + file.size, 0);

export type LimitProblem = 'size' | 'count' | null;

export function limitProblem(files: Sized[]): LimitProblem {
  if (totalSize(files) > MAX_TOTAL_BYTES) return 'size';
  if (files.length > MAX_FILES) return 'count';
  return null;
}

/** "N · <size>", with the limit that is broken. */
export function filesSummary(files: Sized[]): string {
  const base = `${files.length} · ${formatBytes(totalSize(files))}`;
  const problem = limitProblem(files);
  if (problem === 'size') return base + t(' — больше 20 МБ не уйдёт');
  if (problem === 'count') return base + t(' — не больше 10 файлов');
  return base;
}
