// The IndexedDB side of the draft store: one shared connection, every step bounded in time.

import type { DraftRecord, FilesRow } from './draftTypes';
import { withTimeout } from '@/lib/timing';

export const DB_NAME = 'morvessa-mail-drafts';
export const DRAFTS = 'drafts';
export const FILES = 'files';

export const TEXT_BLOCKED = 'Закройте другое окно с черновиками и повторите';
export const TEXT_TIMEOUT = 'Хранилище черновиков не ответило';
export const TEXT_WRITE_FAILED = 'Не удалось сохранить черновик';

const STEP_TIMEOUT_MS = 8000;

export class DraftStoreError extends Error {}

/** Bounds one step of the store in time; a rejection that is no Error becomes the store's own. */
export function boundStep<T>(promise: Promise<T>, ms = STEP_TIMEOUT_MS): Promise<T> {
  const settled = promise.catch((error: unknown) => {
    throw error instanceof Error ? error : new DraftStoreError(String(error));
  });
  return withTimeout(settled, ms, new DraftStoreError(TEXT_TIMEOUT));
}

let opening: Promise<IDBDatabase> | null = null;

function openOnce(): Promise<IDBDatabase> {
  return new Promise<IDBDatabase>((resolve, reject) => {
    let request: IDBOpenDBRequest;
    try {
      request = indexedDB.open(DB_NAME, 1);
    } catch {
      reject(new DraftStoreError(TEXT_WRITE_FAILED));
      return;
    }
    request.onupgradeneeded = () => {
      const db = request.result;
      if (!db.objectStoreNames.contains(DRAFTS)) {
        db.createObjectStore(DRAFTS, { keyPath: 'key' }).createIndex('scope', 'scope');
      }
      if (!db.objectStoreNames.contains(FILES)) db.createObjectStore(FILES, { keyPath: 'key' });
    };
    request.onblocked = () => reject(new DraftStoreError(TEXT_BLOCKED));
    request.onerror = () => reject(new DraftStoreError(TEXT_WRITE_FAILED));
    request.onsuccess = () => {
      const db = request.result;
      // Another window upgrading the database must not wait on us: let go, reopen on next use.
      db.onversionchange = () => {
        db.close();
        opening = null;
      };
      db.onclose = () => {
        opening = null;
      };
      resolve(db);
    };
  });
}

/** The shared connection; a failed or timed-out open is forgotten so the next use retries. */
export function openDraftDb(): Promise<IDBDatabase> {
  if (!opening) {
    const attempt = boundStep(openOnce());
    opening = attempt;
    attempt.catch(() => {
      if (opening === attempt) opening = null;
    });
  }
  return opening;
}

/** Lets go of the shared connection, e.g. before the database is deleted. */
export function closeDraftDb(): void {
  const current = opening;
  opening = null;
  void current?.then((db) => db.close()).catch(() => undefined);
}

type Stores = { drafts: IDBObjectStore; files: IDBObjectStore };

/** Runs `body` in one transaction and settles when it commits. */
export async function transact<T>(
  mode: IDBTransactionMode,
  body: (stores: Stores, done: (value: T) => void) => void,
): Promise<T> {
  const db = await openDraftDb();
  return boundStep(
    new Promise<T>((resolve, reject) => {
      let result: T | undefined;
      let tx: IDBTransaction;
      try {
        tx = db.transaction([DRAFTS, FILES], mode);
      } catch {
        // A connection closed under us: reopen at the next step.
        opening = null;
        reject(new DraftStoreError(TEXT_WRITE_FAILED));
        return;
      }
      const fail = () => reject(new DraftStoreError(TEXT_WRITE_FAILED));
      tx.oncomplete = () => resolve(result as T);
      tx.onerror = fail;
      tx.onabort = fail;
      try {
        body({ drafts: tx.objectStore(DRAFTS), files: tx.objectStore(FILES) }, (value) => {
          result = value;
        });
      } catch {
        try {
          tx.abort();
        } catch {
          fail();
        }
      }
    }),
  );
}

export function requestValue<T>(request: IDBRequest, take: (value: T) => void): void {
  request.onsuccess = () => take(request.result as T);
}

export type { DraftRecord, FilesRow };
