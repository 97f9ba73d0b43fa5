import { useCallback, useEffect, useRef, useState } from 'react';
import { isActive, startJob } from '@/api/resources/jobs';
import { useI18n } from '@/i18n/useI18n';
import { Alert } from '@/frame/components/Alert';
import { EmptyState } from '@/frame/components/EmptyState';
import { JobCard } from '@/frame/components/JobCard';
import { PageHeader } from '@/frame/components/PageHeader';
import { SkeletonBlocks } from '@/frame/components/Skeleton';
import { useConfirm } from '@/frame/components/useConfirm';
import { errorMessage } from '@/lib/errorMessage';
import { Launchers } from './Launchers';
import { StatsRow } from './StatsRow';
import { jobConfirmation, jobTypeInfo } from './jobTypes';
import { useJobsPage } from './useJobsPage';
import './JobsPage.css';

export default function JobsPage() {
  const { t } = useI18n();
  const confirm = useConfirm();
  const data = useJobsPage();
  const { jobs, stats, refresh } = data;
  const [startError, setStartError] = useState<string | null>(null);
  const [starting, setStarting] = useState<string | null>(null);
  // Read at the moment of starting, so the launchers keep one handler while figures change.
  const latestStats = useRef(stats);
  useEffect(() => {
    latestStats.current = stats;
  });

  const start = useCallback(
    async (type: string) => {
      const question = jobConfirmation(type, latestStats.current, t);
      if (question !== null) {
        const answer = await confirm({
          title: 'Запустить операцию?',
          text: question,
          confirmLabel: 'Запустить',
          danger: jobTypeInfo(type).danger === true,
        });
        if (answer !== 'yes') return;
      }
      setStartError(null);
      setStarting(type);
      try {
        await startJob(type);
        refresh();
      } catch (failure) {
        setStartError(errorMessage(failure));
      } finally {
        setStarting(null);
      }
    },
    [confirm, refresh, t],
  );

  return (
    <div className="jobs">
      <PageHeader title={t('Операции')} />
      {stats ? <StatsRow stats={stats} models={data.models} /> : null}
      <Launchers
        types={data.types}
        busyTypes={data.busyTypes}
        starting={starting}
        onStart={start}
      />
      {startError ? <Alert kind="error">{t(startError)}</Alert> : null}
      <h2 className="jobs-heading">{t('История')}</h2>
      {data.historyError ? (
        <Alert kind="warning">
          {t('История не обновилась: ')}
          {t(data.historyError)}
        </Alert>
      ) : null}
      {!data.attempted ? (
        <SkeletonBlocks count={3} height={78} />
      ) : jobs && jobs.length === 0 ? (
        <EmptyState
          icon="tasks"
          title="Операций ещё не было"
          text="Запусти операцию кнопкой выше."
        />
      ) : jobs ? (
        <ul className="jobs-history">
          {jobs.map((job) => (
            <JobCard
              key={job.id}
              job={job}
              title={t(jobTypeInfo(job.type).title)}
              now={isActive(job) ? data.now : null}
            />
          ))}
        </ul>
      ) : null}
    </div>
  );
}
