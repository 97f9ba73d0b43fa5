import { memo } from 'react';
import { isActive, JOB_STATUSES, type Job } from '@/api/resources/jobs';
import { useI18n } from '@/i18n/useI18n';
import { formatShortDate } from '../format/dates';
import { formatDuration } from '../format/duration';
import { Icon } from './Icon';
import { JobProgress } from './JobProgress';
import { statusBadge } from './jobStatus';
import './JobCard.css';

interface JobCardProps {
  job: Job;
  /** The job type's title, already translated. */
  title: string;
  /** The moment an active run's duration is counted to; finished runs use their own end. */
  now: number | null;
}

function duration(job: Job, now: number | null): string {
  if (isActive(job)) return formatDuration(job.started_at, now ?? Date.now());
  return job.finished_at ? formatDuration(job.started_at, job.finished_at) : '—';
}

/**
 * One run of a server job: title and status, its message or error, progress, start and duration.
 * Memoised: a poll that brings the same run again does not redraw it.
 */
export const JobCard = memo(function JobCard({ job, title, now }: JobCardProps) {
  const { t } = useI18n();
  const badge = statusBadge(job.status);
  const total = job.progress_total;
  const known = JOB_STATUSES.find((status) => status === job.status) ?? 'unknown';
  return (
    <li className={`job-card is-${known}`} data-id={job.id}>
      <div className="job-card-head">
        <span className="job-card-title">{title}</span>
        <span className={badge.tone === 'plain' ? 'badge' : `badge badge-${badge.tone}`}>
          <Icon name={badge.icon} size={12} className={badge.spinning ? 'spin' : undefined} />
          {t(badge.label)}
        </span>
      </div>
      {job.error ? (
        <div className="job-card-error">{t(job.error)}</div>
      ) : (
        <div className="job-card-message">{job.message ?? '—'}</div>
      )}
      <div className="job-card-progress">
        <JobProgress job={job} showValue />
        {total !== null ? (
          <span className="job-card-count">
            {job.progress_current ?? 0} / {total}
          </span>
        ) : null}
      </div>
      <div className="job-card-meta">
        {formatShortDate(job.created_at)} · {duration(job, now)}
      </div>
    </li>
  );
});
