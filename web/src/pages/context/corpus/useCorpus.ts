import { useCallback, useEffect, useRef, useState } from 'react';
import {
  corpusExportPath,
  fetchCorpusPage,
  fetchCorpusStats,
  pauseCorpus,
  setCorpusAuto,
  startCorpus,
  type CorpusRow,
  type CorpusStats,
} from '@/api/resources/corpus';
import { isActive } from '@/api/resources/jobs';
import { t } from '@/i18n/translate';
import { downloadFile } from '../download';
import { failureText } from '../failureText';
import { useNotices } from '../useNotices';

const POLL_MS = 5000;

export type CorpusAction = 'start' | 'pause' | 'save' | 'auto' | 'retry' | 'download';

/** The corpus card's statistics and list, polled while the section is shown, and its actions. */
export function useCorpus() {
  const notices = useNotices();
  const { fail, succeed, clear } = notices;
  const [stats, setStats] = useState<CorpusStats | null>(null);
  const [rows, setRows] = useState<CorpusRow[]>([]);
  const [total, setTotal] = useState(0);
  const [q, setQueryText] = useState('');
  const [filter, setFilterValue] = useState('eligible');
  const [offset, setOffset] = useState(0);
  const [listRefresh, setListRefresh] = useState(0);
  const [reviewedOnly, setReviewedOnly] = useState(true);
  const [action, setAction] = useState<CorpusAction | null>(null);
  // A failed poll shows until a later one succeeds; the notices are the actions' own.
  const [loadError, setLoadError] = useState<string | null>(null);
  const latest = useRef(0);
  const live = useRef(true);

  const load = useCallback(() => {
    const request = ++latest.current;
    Promise.all([fetchCorpusStats(), fetchCorpusPage({ q, state: filter, offset })])
      .then(([loadedStats, page]) => {
        if (!live.current || request !== latest.current) return;
        setStats(loadedStats);
        setLoadError(null);
        setRows(page.items);
        setTotal(page.total);
      })
      .catch((failure: unknown) => {
        if (live.current && request === latest.current) setLoadError(failureText(failure));
      });
  }, [q, filter, offset]);

  useEffect(() => {
    live.current = true;
    load();
    const timer = setInterval(load, POLL_MS);
    return () => {
      clearInterval(timer);
      live.current = false;
      // Answers still on their way belong to a section that is gone.
      latest.current += 1;
    };
  }, [load, listRefresh]);

  const reloadList = useCallback(() => setListRefresh((n) => n + 1), []);

  const setQuery = (text: string) => {
    setQueryText(text);
    setOffset(0);
  };
  const setFilter = (value: string) => {
    setFilterValue(value);
    setOffset(0);
  };

  const run = async (name: CorpusAction, task: () => Promise<void>) => {
    setAction(name);
    try {
      await task();
    } catch (failure) {
      if (live.current) fail(failureText(failure));
    } finally {
      if (live.current) setAction(null);
    }
  };

  const start = () =>
    run('start', async () => {
      clear();
      try {
        await startCorpus();
        succeed(t('Обработка запущена. Можно закрыть страницу; прогресс сохраняется на сервере.'));
      } finally {
        reloadList();
      }
    });

  const pause = () =>
    run('pause', async () => {
      clear();
      try {
        succeed(await pauseCorpus());
      } finally {
        reloadList();
      }
    });

  const toggleAuto = () =>
    run('auto', async () => {
      if (!stats) return;
      const before = stats.auto_enabled;
      setStats({ ...stats, auto_enabled: !before });
      try {
        await setCorpusAuto(!before);
        reloadList();
      } catch (failure) {
        setStats((now) => (now ? { ...now, auto_enabled: before } : now));
        throw failure;
      }
    });

  const download = () =>
    run('download', () =>
      downloadFile(
        corpusExportPath(reviewedOnly),
        'morvessa-correspondence.zip',
        t('Не удалось скачать корпус'),
      ),
    );

  return {
    notices,
    loadError,
    stats,
    rows,
    total,
    q,
    setQuery,
    filter,
    setFilter,
    offset,
    setOffset,
    reviewedOnly,
    setReviewedOnly,
    action,
    run,
    reloadList,
    jobActive: stats?.job ? isActive(stats.job) : false,
    start,
    pause,
    toggleAuto,
    download,
  };
}

export type CorpusState = ReturnType<typeof useCorpus>;
