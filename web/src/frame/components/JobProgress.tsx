import './JobProgress.css';

export interface JobLike {
  status?: string | null;
  progress_current?: number | null;
  progress_total?: number | null;
}

/** Percent done, or null when the answer has no count to show. */
export function jobPercent(job: JobLike): number | null {
  if (job.status === 'done') return 100;
  const total = job.progress_total;
  const current = job.progress_current;
  if (typeof total === 'number' && total > 0 && typeof current === 'number') {
    return Math.min(100, Math.max(0, Math.round((current / total) * 100)));
  }
  return null;
}

export interface JobProgressProps {
  job: JobLike;
  showValue?: boolean;
}

/**
 * A server job's progress: the share done where the server counts it, otherwise a still,
 * softly striped track while the job waits or runs. Jobs run for minutes, so nothing here
 * moves on its own; the bar only grows when a fresh answer says so.
 */
export function JobProgress({ job, showValue = false }: JobProgressProps) {
  const percent = jobPercent(job);
  const waiting = percent === null && (job.status === 'running' || job.status === 'queued');
  return (
    <div className="job-progress">
      <div
        className={`job-progress-track${waiting ? ' is-waiting' : ''}`}
        role="progressbar"
        aria-valuemin={0}
        aria-valuemax={100}
        aria-valuenow={percent ?? undefined}
      >
        <div className="job-progress-fill" style={{ width: `${percent ?? 0}%` }} />
      </div>
      {showValue ? (
        <span className="job-progress-value">{percent === null ? '—' : `${percent} %`}</span>
      ) : null}
    </div>
  );
}
