// Keeps a composer's form and its stored draft in step: restores it on opening, saves every
// change at once, adopts changes made in other windows, and clears it after sending.

import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'react';
import { DraftStoreError, TEXT_WRITE_FAILED } from './draftDb';
import { subscribeDrafts } from './draftMirror';
import { recordSnapshot, sameSnapshot, type SentSnapshot } from './draftSnapshot';
import { deleteDraft, loadDraft, saveDraft, storedRecord } from './draftStore';
import {
  draftKey,
  hasContent,
  type DraftContent,
  type DraftRecord,
  type FileDescriptor,
} from './draftTypes';

export type SaveStatus = 'idle' | 'saving' | 'saved' | 'error';

export const TEXT_SAVE_FAILED =
  'Не удалось сохранить черновик или вложения. Освободите место и повторите сохранение.';
export const TEXT_CLEAR_FAILED = 'Письмо обработано, но не удалось очистить локальный черновик.';

/**
 * What to tell the user about a failed save: the store's own words when they say what to do
 * (another window holds the database, the store does not answer), else the general advice.
 */
export function saveFailureText(failure: unknown): string {
  if (failure instanceof DraftStoreError && failure.message !== TEXT_WRITE_FAILED) {
    return failure.message;
  }
  return TEXT_SAVE_FAILED;
}

const BOOKKEEPING = ['key', 'scope', 'id', 'updatedAt', 'textVersion', 'files', 'deleted'] as const;

function contentOf(record: DraftRecord): DraftContent {
  const content: Record<string, unknown> = { ...record };
  for (const field of BOOKKEEPING) delete content[field];
  return content as unknown as DraftContent;
}

const sameContent = (a: DraftContent, b: DraftContent) => JSON.stringify(a) === JSON.stringify(b);

export interface Autosave {
  ready: boolean;
  content: DraftContent;
  files: File[];
  missing: FileDescriptor[];
  status: SaveStatus;
  /** Why the last save failed, while the status is "error". */
  saveError: string | null;
  /** The store could not be read: the text to show while that lasts. */
  storeError: string | null;
  /** The text version of the stored draft, to tell whether it changed meanwhile. */
  textVersion: () => number | null;
  update: (patch: Partial<DraftContent>) => void;
  setFiles: (files: File[]) => void;
  acceptMissing: () => void;
  retry: () => void;
  /** Deletes the draft and empties the form. */
  discard: () => Promise<void>;
  /** After a send: clears the draft if it still is what was sent; returns an error text. */
  clearSent: (sent: SentSnapshot) => Promise<string | null>;
}

export function useAutosave(scope: string | null, id: string, blank: () => DraftContent): Autosave {
  const [loadedKey, setLoadedKey] = useState<string | null>(null);
  const key = scope ? draftKey(scope, id) : null;
  const ready = key !== null && loadedKey === key;
  const [content, setContent] = useState<DraftContent>(blank);
  const [files, setFilesState] = useState<File[]>([]);
  const [missing, setMissing] = useState<FileDescriptor[]>([]);
  const [status, setStatus] = useState<SaveStatus>('idle');
  const [storeError, setStoreError] = useState<string | null>(null);
  const [saveError, setSaveError] = useState<string | null>(null);
  const latest = useRef({ content, files, missing });
  const stored = useRef(false);
  const lastStamp = useRef(0);
  const blankRef = useRef(blank);
  useLayoutEffect(() => {
    blankRef.current = blank;
  });

  const apply = useCallback(
    (next: { content: DraftContent; files: File[]; missing: FileDescriptor[] }) => {
      latest.current = next;
      setContent(next.content);
      setFilesState(next.files);
      setMissing(next.missing);
    },
    [],
  );

  const persist = useCallback(() => {
    if (!scope) return;
    const { content: current, files: currentFiles, missing: carried } = latest.current;
    const worth = hasContent(current, currentFiles.length + carried.length);
    if (!worth && !stored.current) return;
    const result = worth
      ? saveDraft(scope, id, current, currentFiles, carried)
      : deleteDraft(scope, id);
    stored.current = worth;
    const stamp = result.record.updatedAt;
    lastStamp.current = stamp;
    setStatus('saving');
    result.written.then(
      () => {
        if (lastStamp.current === stamp) setStatus(worth ? 'saved' : 'idle');
      },
      (failure: unknown) => {
        if (lastStamp.current !== stamp) return;
        setSaveError(saveFailureText(failure));
        setStatus('error');
      },
    );
  }, [scope, id]);

  // Restore the stored draft when the composer opens (or the draft id changes).
  useEffect(() => {
    if (!scope) return;
    let live = true;
    void loadDraft(scope, id).then((loaded) => {
      if (!live) return;
      const record = loaded.record;
      stored.current = !!record;
      lastStamp.current = record?.updatedAt ?? 0;
      apply({
        content: record ? { ...blankRef.current(), ...contentOf(record) } : blankRef.current(),
        files: loaded.files,
        missing: loaded.missing,
      });
      setStoreError(loaded.error);
      setStatus(record ? 'saved' : 'idle');
      setLoadedKey(draftKey(scope, id));
    });
    return () => {
      live = false;
    };
  }, [scope, id, apply]);

  // Another window changed this draft: adopt its version when it differs from the form.
  useEffect(() => {
    if (!scope || !ready) return;
    return subscribeDrafts((changed) => {
      if (changed !== draftKey(scope, id)) return;
      const record = storedRecord(scope, id);
      if (!record || record.updatedAt <= lastStamp.current) return;
      lastStamp.current = record.updatedAt;
      if (record.deleted) {
        stored.current = false;
        apply({ content: blankRef.current(), files: [], missing: [] });
        setStatus('idle');
        return;
      }
      void loadDraft(scope, id).then((loaded) => {
        if (!loaded.record || loaded.record.updatedAt < record.updatedAt) return;
        const next = { ...blankRef.current(), ...contentOf(loaded.record) };
        const sameFiles =
          loaded.files.length === latest.current.files.length &&
          loaded.missing.length === latest.current.missing.length;
        if (sameContent(next, latest.current.content) && sameFiles) return;
        stored.current = true;
        apply({ content: next, files: loaded.files, missing: loaded.missing });
        setStatus('saved');
      });
    });
  }, [scope, id, ready, apply]);

  const update = useCallback(
    (patch: Partial<DraftContent>) => {
      const next = { ...latest.current, content: { ...latest.current.content, ...patch } };
      apply(next);
      persist();
    },
    [apply, persist],
  );

  const setFiles = useCallback(
    (nextFiles: File[]) => {
      apply({ ...latest.current, files: nextFiles });
      persist();
    },
    [apply, persist],
  );

  const acceptMissing = useCallback(() => {
    apply({ ...latest.current, missing: [] });
    persist();
  }, [apply, persist]);

  const discard = useCallback(async () => {
    if (!scope) return;
    const result = deleteDraft(scope, id);
    stored.current = false;
    lastStamp.current = result.record.updatedAt;
    apply({ content: blankRef.current(), files: [], missing: [] });
    setStatus('idle');
    await result.written;
  }, [scope, id, apply]);

  const clearSent = useCallback(
    async (sent: SentSnapshot): Promise<string | null> => {
      if (!scope) return null;
      const record = storedRecord(scope, id);
      if (record && !record.deleted && !sameSnapshot(recordSnapshot(record), sent)) return null;
      try {
        await discard();
        return null;
      } catch {
        return TEXT_CLEAR_FAILED;
      }
    },
    [scope, id, discard],
  );

  const textVersion = useCallback(() => {
    if (!scope) return null;
    const record = storedRecord(scope, id);
    return record && !record.deleted ? record.textVersion : null;
  }, [scope, id]);

  return {
    ready,
    content,
    files,
    missing,
    status,
    saveError: status === 'error' ? saveError : null,
    storeError,
    textVersion,
    update,
    setFiles,
    acceptMissing,
    retry: persist,
    discard,
    clearSent,
  };
}
