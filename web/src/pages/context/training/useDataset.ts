import { useCallback, useEffect, useRef, useState } from 'react';
import { fetchDocument, patchDocument } from '@/api/resources/corpus';
import { isActive } from '@/api/resources/jobs';
import {
  datasetExportPath,
  fetchExamples,
  fetchTrainingStats,
  startDataset,
  type Example,
  type ExampleTab,
  type TrainingStats,
} from '@/api/resources/training';
import { t } from '@/i18n/translate';
import { downloadFile } from '../download';
import { failureText } from '../failureText';
import { useNotices } from '../useNotices';
import { isCurrent } from './trainingRules';

const POLL_MS = 5000;

/** The dataset card: statistics polled every 5 s, the examples of one tab, and its actions. */
export function useDataset() {
  const notices = useNotices();
  const { fail, clear } = notices;
  const [stats, setStats] = useState<TrainingStats | null>(null);
  const [tab, setTabValue] = useState<ExampleTab>('sample');
  const [offset, setOffset] = useState(0);
  // Examples with the request they answer, so a change of tab or page hides the old ones.
  const [loadedExamples, setLoadedExamples] = useState<{ key: string; items: Example[] }>({
    key: '',
    items: [],
  });
  const [busy, setBusy] = useState(false);
  // A failed poll shows until a later one succeeds; the notices are the actions' own.
  const [loadError, setLoadError] = useState<string | null>(null);
  const latest = useRef(0);
  const live = useRef(true);

  const refresh = useCallback(() => {
    const request = ++latest.current;
    fetchTrainingStats()
      .then((loaded) => {
        if (!live.current || request !== latest.current) return;
        setStats(loaded);
        setLoadError(null);
      })
      .catch((failure: unknown) => {
        if (live.current && request === latest.current) setLoadError(failureText(failure));
      });
  }, []);

  useEffect(() => {
    live.current = true;
    refresh();
    const timer = setInterval(refresh, POLL_MS);
    return () => {
      clearInterval(timer);
      live.current = false;
      latest.current += 1;
    };
  }, [refresh]);

  const dataset = stats?.dataset ?? null;
  const current = isCurrent(dataset);
  const datasetId = dataset?.id ?? null;

  const examplesKey = `${datasetId}:${dataset?.status}:${current}:${tab}:${offset}`;
  const examples = current && loadedExamples.key === examplesKey ? loadedExamples.items : [];

  useEffect(() => {
    if (!current || datasetId === null) return;
    let wanted = true;
    fetchExamples(datasetId, tab, offset)
      .then((items) => wanted && setLoadedExamples({ key: examplesKey, items }))
      .catch((failure: unknown) => wanted && fail(failureText(failure)));
    return () => {
      wanted = false;
    };
  }, [current, datasetId, examplesKey, tab, offset, fail]);

  const setTab = (next: ExampleTab) => {
    setTabValue(next);
    setOffset(0);
  };

  const act = async (task: () => Promise<void>, refreshOnFailure = true) => {
    setBusy(true);
    try {
      await task();
      refresh();
    } catch (failure) {
      if (!live.current) return;
      fail(failureText(failure));
      if (refreshOnFailure) refresh();
    } finally {
      if (live.current) setBusy(false);
    }
  };

  const prepare = () =>
    act(async () => {
      clear();
      await startDataset();
      setOffset(0);
    });

  const download = () =>
    act(async () => {
      if (!dataset) return;
      await downloadFile(
        datasetExportPath(dataset.id),
        'morvessa-training.zip',
        t('Не удалось скачать выборку'),
      );
    });

  // Excluding works on the corpus document over the version just read.
  const exclude = (example: Example) =>
    act(async () => {
      const doc = await fetchDocument(example.document_id);
      await patchDocument(doc.id, doc.updated_at, { excluded: true });
    });

  return {
    notices,
    loadError,
    stats,
    dataset,
    current,
    jobActive: stats?.job ? isActive(stats.job) : false,
    tab,
    setTab,
    offset,
    setOffset,
    examples,
    busy,
    prepare,
    download,
    exclude,
    refresh,
  };
}

export type DatasetState = ReturnType<typeof useDataset>;
