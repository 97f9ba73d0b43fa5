// Reading a file of sample letters: one JSON value per line. Lines that do not parse are
// counted by their 1-based numbers and reported, the others are imported.
import { t } from '@/i18n/translate';
import type { ImportResult } from '@/api/resources/context';

/** Larger files are refused before reading: the whole file is parsed in the page. */
export const JSONL_MAX_BYTES = 20 * 1024 * 1024;

export interface ParsedLines {
  rows: unknown[];
  broken: number[];
}

export function parseJsonl(text: string): ParsedLines {
  const rows: unknown[] = [];
  const broken: number[] = [];
  text.split('\n').forEach((line, index) => {
    if (line.trim() === '') return;
    try {
      rows.push(JSON.parse(line));
    } catch {
      broken.push(index + 1);
    }
  });
  return { rows, broken };
}

/** Why a chosen file cannot be read as sample letters, or null when it can. */
export function fileProblem(size: number): string | null {
  if (size > JSONL_MAX_BYTES) return t('Файл больше 20 МБ: разделите его на части');
  return null;
}

// A NUL character never occurs in text; decoding a binary file nearly always yields one.
export const looksBinary = (text: string): boolean => text.includes('\u0000');

export function importReport(result: ImportResult, brokenLines: number): string {
  let report = `${t('Загружено')} ${result.imported}${t(', всего в корпусе')} ${result.total}`;
  if (result.skipped > 0) report += `${t(', пропущено без id/text:')} ${result.skipped}`;
  if (brokenLines > 0) report += `${t(', нечитаемых строк:')} ${brokenLines}`;
  return report;
}
