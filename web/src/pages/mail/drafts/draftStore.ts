// The local draft store: every save lands in memory and local storage at once, then in
// IndexedDB through one write chain. Reads take the newest copy of the three.

import { adoptFileId, fileId, nextStamp } from './draftIds';
import { DraftStoreError, requestValue, transact } from './draftDb';
import {
  announce,
  localRecordsOf,
  memoryRecordsOf,
  newest,
  readLocal,
  readMemory,
  releaseMemory,
  removeLocal,
  writeLocal,
  writeMemory,
} from './draftMirror';
import {
  draftKey,
  hasContent,
  type DraftContent,
  type DraftRecord,
  type FileDescriptor,
  type FilesRow,
  type StoredFile,
} from './draftTypes';

export const TEXT_UNAVAILABLE =
  'Хранилище черновиков недоступно. Не закрывайте письмо, пока сохранение не восстановится.';
export const TEXT_LIST_FAILED = 'Не удалось загрузить черновики. Повторите попытку.';

const TOMBSTONE_TTL_MS = 7 * 24 * 60 * 60 * 1000;

let chain: Promise<unknown> = Promise.resolve();

function enqueue<T>(step: () => Promise<T>): Promise<T> {
  const run = chain.then(step, step);
  chain = run.catch(() => undefined);
  return run;
}

/** Settles once every database write queued so far has finished. */
export function whenWritten(): Promise<void> {
  return chain.then(() => undefined);
}

export const describeFile = (file: File): FileDescriptor => ({
  id: fileId(file),
  name: file.name,
  size: file.size,
  type: file.type,
  lastModified: file.lastModified,
});

const sameIds = (a: FileDescriptor[] | undefined, b: FileDescriptor[]): boolean =>
  !!a && a.length === b.length && a.every((file, i) => file.id === b[i].id);

// The text version follows only these: a change of any of them renews it.
const textOf = (record: DraftContent) => [record.body, record.bodyHtml, record.instruction ?? ''];
const sameText = (a: DraftContent, b: DraftContent) => {
  const [left, right] = [textOf(a), textOf(b)];
  return left.every((part, i) => part === right[i]);
};

// What this window last saved, kept after the memory copy is released, so that the text
// version stays right even when local storage refused the record.
const lastSaved = new Map<string, DraftRecord>();

function previousOf(key: string): DraftRecord | null {
  return newest(readMemory(key), readLocal(key), lastSaved.get(key));
}

/** The newest copy this window can see without asking the database. */
export function storedRecord(scope: string, id: string): DraftRecord | null {
  return previousOf(draftKey(scope, id));
}

function writeRecord(record: DraftRecord, blobs: Map<string, Blob>): Promise<void> {
  return transact<void>('readwrite', ({ drafts, files }) => {
    requestValue<DraftRecord | undefined>(drafts.get(record.key), (existing) => {
      if (existing && existing.updatedAt >= record.updatedAt) return;
      drafts.put(record);
      if (sameIds(existing?.files, record.files)) return;
      requestValue<FilesRow | undefined>(files.get(record.key), (row) => {
        const kept = new Map((row?.files ?? []).map((file) => [file.id, file.blob]));
        const stored: StoredFile[] = [];
        for (const descriptor of record.files) {
          const blob = blobs.get(descriptor.id) ?? kept.get(descriptor.id);
          if (blob) stored.push({ ...descriptor, blob });
        }
        if (stored.length === 0) files.delete(record.key);
        else files.put({ key: record.key, files: stored } satisfies FilesRow);
      });
    });
  });
}

export interface SaveResult {
  record: DraftRecord;
  /** Settles when the database holds the record; rejects with the user's text. */
  written: Promise<void>;
}

/**
 * Saves a draft. The mirrors are written before this returns. `carried` are descriptors of
 * files that could not be restored yet: they stay in the record, and their stored blobs
 * stay in the database, until the user gives them up.
 */
export function saveDraft(
  scope: string,
  id: string,
  content: DraftContent,
  files: File[] = [],
  carried: FileDescriptor[] = [],
): SaveResult {
  const key = draftKey(scope, id);
  const previous = previousOf(key);
  const updatedAt = nextStamp(previous?.updatedAt ?? 0);
  const textChanged = !previous || previous.deleted || !sameText(previous, content);
  const record: DraftRecord = {
    ...content,
    key,
    scope,
    id,
    updatedAt,
    textVersion: textChanged || !previous ? updatedAt : previous.textVersion,
    files: [...files.map(describeFile), ...carried],
  };
  delete record.deleted;
  lastSaved.set(key, record);
  writeMemory(record);
  writeLocal(record);
  announce();
  const blobs = new Map(files.map((file) => [fileId(file), file as Blob]));
  const written = enqueue(() => writeRecord(record, blobs)).then(() =>
    releaseMemory(key, updatedAt),
  );
  return { record, written };
}

/** Replaces the draft by a tombstone, so that every window and copy agrees it is gone. */
export function deleteDraft(scope: string, id: string): SaveResult {
  const key = draftKey(scope, id);
  const previous = previousOf(key);
  const updatedAt = nextStamp(previous?.updatedAt ?? 0);
  const record: DraftRecord = {
    kind: previous?.kind ?? 'compose',
    emailId: previous?.emailId,
    body: '',
    bodyHtml: null,
    to: [],
    cc: [],
    toInput: '',
    ccInput: '',
    subject: '',
    key,
    scope,
    id,
    updatedAt,
    textVersion: updatedAt,
    files: [],
    deleted: true,
  };
  lastSaved.set(key, record);
  writeMemory(record);
  writeLocal(record);
  announce();
  const written = enqueue(() =>
    transact<void>('readwrite', ({ drafts, files }) => {
      requestValue<DraftRecord | undefined>(drafts.get(key), (existing) => {
        if (existing && existing.updatedAt > updatedAt) return;
        drafts.delete(key);
        files.delete(key);
      });
    }),
  ).then(() => releaseMemory(key, updatedAt));
  return { record, written };
}

export interface LoadedDraft {
  /** The newest copy, or null when there is none or it is a tombstone. */
  record: DraftRecord | null;
  files: File[];
  missing: FileDescriptor[];
  /** Set when the database could not be read; the record then comes from the mirrors. */
  error: string | null;
}

type StoredRows = { row?: DraftRecord; files?: FilesRow };

export async function loadDraft(scope: string, id: string): Promise<LoadedDraft> {
  const key = draftKey(scope, id);
  let stored: StoredRows = {};
  let error: string | null = null;
  try {
    stored = await transact<StoredRows>('readonly', ({ drafts, files }, done) => {
      const found: StoredRows = {};
      requestValue<DraftRecord | undefined>(drafts.get(key), (row) => {
        found.row = row;
      });
      requestValue<FilesRow | undefined>(files.get(key), (row) => {
        found.files = row;
        done(found);
      });
    });
  } catch {
    error = TEXT_UNAVAILABLE;
  }
  const best = newest(readMemory(key), readLocal(key), stored.row);
  if (!best || best.deleted) return { record: null, files: [], missing: [], error };
  const blobs = new Map((stored.files?.files ?? []).map((file) => [file.id, file.blob]));
  const restored: File[] = [];
  const missing: FileDescriptor[] = [];
  for (const descriptor of best.files ?? []) {
    const blob = blobs.get(descriptor.id);
    if (!blob) {
      missing.push(descriptor);
      continue;
    }
    const file = new File([blob], descriptor.name, {
      type: descriptor.type,
      lastModified: descriptor.lastModified,
    });
    adoptFileId(file, descriptor.id);
    restored.push(file);
  }
  return { record: best, files: restored, missing, error };
}

/** The scope's drafts worth showing, newest first. */
export async function listDrafts(scope: string, now = Date.now()): Promise<DraftRecord[]> {
  let rows: DraftRecord[];
  try {
    rows = await transact<DraftRecord[]>('readonly', ({ drafts }, done) => {
      requestValue<DraftRecord[]>(drafts.index('scope').getAll(scope), done);
    });
  } catch {
    throw new DraftStoreError(TEXT_LIST_FAILED);
  }
  const byKey = new Map<string, DraftRecord>();
  const offer = (record: DraftRecord) => {
    const current = byKey.get(record.key);
    if (!current || record.updatedAt > current.updatedAt) byKey.set(record.key, record);
  };
  rows.forEach(offer);
  const inDb = new Set(rows.map((row) => row.key));
  for (const record of localRecordsOf(scope)) {
    if (record.deleted && !inDb.has(record.key) && now - record.updatedAt > TOMBSTONE_TTL_MS) {
      removeLocal(record.key);
      continue;
    }
    offer(record);
  }
  memoryRecordsOf(scope).forEach(offer);
  return [...byKey.values()]
    .filter((record) => !record.deleted && hasContent(record, record.files?.length ?? 0))
    .sort((a, b) => b.updatedAt - a.updatedAt);
}
