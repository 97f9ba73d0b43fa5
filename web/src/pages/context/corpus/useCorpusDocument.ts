import { useCallback, useEffect, useRef, useState } from 'react';
import { ApiError } from '@/api/errors';
import {
  fetchDocument,
  patchDocument,
  retryDocument,
  type CorpusDocument,
  type DocumentChange,
} from '@/api/resources/corpus';
import { t } from '@/i18n/translate';
import { failureText } from '../failureText';
import { resolveConflict } from './conflict';
import type { CorpusState } from './useCorpus';

const CONFLICT = 409;

/** The open document, its observations editor, and the changes made to it. */
export function useCorpusDocument(corpus: CorpusState) {
  const { notices, run, reloadList } = corpus;
  const [selectedId, setSelectedId] = useState<string | null>(null);
  const [refresh, setRefresh] = useState(0);
  // The document with the load it answered: a newer load hides it until its own answer.
  const [loaded, setLoaded] = useState<{ key: string; doc: CorpusDocument } | null>(null);
  const [editText, setEditText] = useState('');
  const [editing, setEditing] = useState(false);
  // The newer observations the server holds while the user's own text waits beside them.
  const [theirs, setTheirs] = useState<string | null>(null);
  const live = useRef(true);

  useEffect(() => {
    live.current = true;
    return () => {
      live.current = false;
    };
  }, []);

  const key = `${selectedId}:${refresh}`;
  const doc = loaded?.key === key ? loaded.doc : null;
  const setDoc = useCallback((next: CorpusDocument) => setLoaded({ key, doc: next }), [key]);
  const { fail } = notices;

  useEffect(() => {
    if (selectedId === null) return;
    let current = true;
    fetchDocument(selectedId)
      .then((answer) => {
        if (!current) return;
        setLoaded({ key: `${selectedId}:${refresh}`, doc: answer });
        setEditText(answer.analysis);
      })
      .catch((failure: unknown) => current && fail(failureText(failure)));
    return () => {
      current = false;
    };
  }, [selectedId, refresh, fail]);

  // Opening or reloading drops the shown document and closes the editor.
  const reload = () => {
    setEditing(false);
    setTheirs(null);
    setRefresh((n) => n + 1);
  };

  const open = (id: string) => {
    setSelectedId(id);
    reload();
  };

  const applied = useCallback(
    (updated: CorpusDocument) => {
      setDoc(updated);
      setEditText(updated.analysis);
      setEditing(false);
      setTheirs(null);
      reloadList();
    },
    [reloadList, setDoc],
  );

  // A refused save of the observations: the user's text stays in the editor whatever happens.
  const settleConflict = async (loaded: CorpusDocument, mine: string, refusal: unknown) => {
    const latest = await fetchDocument(loaded.id);
    if (!live.current) return;
    const outcome = resolveConflict(loaded.analysis, mine, latest.analysis);
    if (outcome.kind === 'same') return applied(latest);
    setDoc(latest);
    if (outcome.kind === 'resave') {
      return applied(await patchDocument(latest.id, latest.updated_at, { analysis: mine }));
    }
    setTheirs(outcome.theirs);
    notices.fail(failureText(refusal));
  };

  const change = (value: DocumentChange) =>
    run('save', async () => {
      if (!doc) return;
      try {
        applied(await patchDocument(doc.id, doc.updated_at, value));
      } catch (failure) {
        const conflict = failure instanceof ApiError && failure.status === CONFLICT;
        if (conflict && 'analysis' in value) await settleConflict(doc, value.analysis, failure);
        else throw failure;
      }
    });

  const retry = () =>
    run('retry', async () => {
      if (!doc) return;
      notices.clear();
      await retryDocument(doc.id);
      notices.succeed(t('Повтор запущен. Обновите документ после завершения обработки.'));
      reloadList();
    });

  const cancelEdit = () => {
    setEditText(doc?.analysis ?? '');
    setEditing(false);
    setTheirs(null);
  };

  const takeTheirs = () => {
    if (theirs === null) return;
    setEditText(theirs);
    setTheirs(null);
  };

  return {
    selectedId,
    doc,
    editText,
    setEditText,
    editing,
    startEdit: () => setEditing(true),
    cancelEdit,
    theirs,
    takeTheirs,
    open,
    reload,
    change,
    retry,
  };
}

export type CorpusDocumentState = ReturnType<typeof useCorpusDocument>;
