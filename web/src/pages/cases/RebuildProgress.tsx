import { useCallback, useEffect, useRef, useState } from 'react';
import { Link } from 'react-router-dom';
import { fetchJobs, isActive, type Job } from '@/api/resources/jobs';
import { useI18n } from '@/i18n/useI18n';
import { JobCard } from '@/frame/components/JobCard';
import { jobTypeLabel } from '@/frame/layout/jobLabels';
import { usePolling } from '@/hooks/usePolling';

const POLL_MS = 3000;
const READ_TIMEOUT_MS = 10_000;
const REBUILD = 'reply_cases';

interface RebuildProgressProps {
  /** The started run, when the server named it; else the newest rebuild is followed. */
  runId: string | number | null;
  /** Called once when the followed run has ended, so the page can read the new base. */
  onFinished: () => void;
}

/**
 * The rebuild started from this page: a link to the jobs page and the run itself in the same
 * display, followed every 3 seconds until it ends.
 */
export function RebuildProgress({ runId, onFinished }: RebuildProgressProps) {
  const { t } = useI18n();
  const [run, setRun] = useState<Job | null>(null);
  const [now, setNow] = useState(() => Date.now());
  const ended = useRef(false);
  const latestFinished = useRef(onFinished);
  useEffect(() => {
    latestFinished.current = onFinished;
  });

  const follow = useCallback(
    async (signal: AbortSignal) => {
      if (ended.current) return;
      const runs = await fetchJobs(10, { signal, timeoutMs: READ_TIMEOUT_MS });
      if (signal.aborted) return;
      const latest =
        runs.find((job) => runId !== null && job.id === runId) ??
        runs.find((job) => job.type === REBUILD) ??
        null;
      setRun(latest);
      setNow(Date.now());
      if (latest && !isActive(latest)) {
        ended.current = true;
        latestFinished.current();
      }
    },
    [runId],
  );
  usePolling(follow, POLL_MS);

  return (
    <div className="cases-rebuild">
      <Link to="/jobs">{t('Операция запущена — посмотреть ход')}</Link>
      {run ? (
        <ul className="cases-rebuild-run">
          <JobCard job={run} title={t(jobTypeLabel(run.type))} now={now} />
        </ul>
      ) : null}
    </div>
  );
}
