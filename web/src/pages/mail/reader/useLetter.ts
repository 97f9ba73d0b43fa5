// Loads one letter and its thread's metadata together; the thread may fail on its own.

import { useCallback, useEffect, useState } from 'react';
import { fetchLetter, fetchThread } from '../mailApi';
import type { Letter, ThreadItem } from '../mailTypes';
import { errorMessage } from '@/lib/errorMessage';

interface State {
  for: string;
  letter: Letter | null;
  error: string | null;
  thread: ThreadItem[];
  threadError: string | null;
}

export function useLetter(id: string) {
  const [state, setState] = useState<State>({
    for: '',
    letter: null,
    error: null,
    thread: [],
    threadError: null,
  });
  const [tick, setTick] = useState(0);

  useEffect(() => {
    let live = true;
    const key = `${id}:${tick}`;
    Promise.allSettled([fetchLetter(id), fetchThread(id)]).then(([letter, thread]) => {
      if (!live) return;
      setState({
        for: key,
        letter: letter.status === 'fulfilled' ? letter.value : null,
        error: letter.status === 'rejected' ? errorMessage(letter.reason) : null,
        thread: thread.status === 'fulfilled' && Array.isArray(thread.value) ? thread.value : [],
        threadError: thread.status === 'rejected' ? errorMessage(thread.reason) : null,
      });
    });
    return () => {
      live = false;
    };
  }, [id, tick]);

  const retry = useCallback(() => setTick((value) => value + 1), []);
  const patchLetter = useCallback(
    (change: (letter: Letter) => Letter) =>
      setState((was) => (was.letter ? { ...was, letter: change(was.letter) } : was)),
    [],
  );
  const loading = state.for !== `${id}:${tick}`;
  return { ...state, loading, retry, patchLetter };
}
