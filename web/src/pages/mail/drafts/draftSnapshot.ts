// Comparing what was sent with what is stored: a draft is cleared after sending only when
// nobody changed it meanwhile (in this window while the request ran, or in another).

import { fileId } from './draftIds';
import type { DraftContent, DraftRecord } from './draftTypes';

export interface SentSnapshot {
  body: string;
  bodyHtml: string | null;
  to: string[];
  cc: string[];
  subject: string;
  toAll: boolean;
  withFiles: boolean;
  instruction: string;
  fileIds: string[];
}

export function snapshotOf(content: DraftContent, files: File[]): SentSnapshot {
  return {
    body: content.body,
    bodyHtml: content.bodyHtml ?? null,
    to: [...content.to],
    cc: [...content.cc],
    subject: content.subject,
    toAll: !!content.toAll,
    withFiles: !!content.withFiles,
    instruction: content.instruction ?? '',
    fileIds: files.map(fileId),
  };
}

export function recordSnapshot(record: DraftRecord): SentSnapshot {
  return {
    body: record.body,
    bodyHtml: record.bodyHtml ?? null,
    to: [...record.to],
    cc: [...record.cc],
    subject: record.subject,
    toAll: !!record.toAll,
    withFiles: !!record.withFiles,
    instruction: record.instruction ?? '',
    fileIds: (record.files ?? []).map((file) => file.id),
  };
}

export const sameSnapshot = (a: SentSnapshot, b: SentSnapshot): boolean =>
  JSON.stringify(a) === JSON.stringify(b);
