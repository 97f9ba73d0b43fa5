import { memo } from 'react';
import { useI18n } from '../../i18n/useI18n';
import { Icon } from '../../frame/components/Icon';
import { JobProgress } from '../../frame/components/JobProgress';
import { formatShortDate } from '../../frame/format/dates';
import { formatDuration } from '../../frame/format/duration';
import { isActive, statusBadge } from './jobStatus';
import { jobTypeInfo } from './jobTypes';
import type { Job } from './jobsData';

interface JobCardProps {
  job: Job;
  /** The moment an active run's duration is counted to; finished runs use their own end. */
  now: number | null;
}

function duration(job: Job, now: number | null): string {
  if (isActive(job.status)) return formatDuration(job.started_at, now ?? Date.now());
  return job.finished_at ? formatDuration(job.started_at, job.finished_at) : '—';
}

/** One run of the history. Unchanged runs keep their props, so a poll does not redraw them. */
export const JobCard = memo(function JobCard({ job, now }: JobCardProps) {
  const { t } = useI18n();
  const badge = statusBadge(job.status);
  const total = job.progress_total;
  return (
    <li className={`jobs-card is-${job.status || 'unknown'}`} data-id={job.id}>
      <div className="jobs-card-head">
        <span className="jobs-card-title">{t(jobTypeInfo(job.type).title)}</span>
        <span className={badge.tone === 'plain' ? 'badge' : `badge badge-${badge.tone}`}>
          <Icon name={badge.icon} size={12} className={badge.spinning ? 'spin' : undefined} />
          {t(badge.label)}
        </span>
      </div>
      {job.error ? (
        <div className="jobs-card-error">{t(job.error)}</div>
      ) : (
        <div className="jobs-card-message">{job.message ?? '—'}</div>
      )}
      <div className="jobs-card-progress">
        <JobProgress job={job} showValue />
        {total !== null ? (
          <span className="jobs-card-count">
            {job.progress_current ?? 0} / {total}
          </span>
        ) : null}
      </div>
      <div className="jobs-card-meta">
        {formatShortDate(job.created_at)} · {duration(job, now)}
      </div>
    </li>
  );
});
