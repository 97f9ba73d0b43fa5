import type { Job } from '@/api/resources/jobs';
import { JobProgress } from '@/frame/components/JobProgress';
import { useI18n } from '@/i18n/useI18n';

/** A section's job: its error, else its message, else "waiting", and its progress bar. */
export function JobLine({ job }: { job: Job }) {
  const { t } = useI18n();
  const text = job.error ?? job.message ?? t('Ожидает запуска');
  const progress =
    job.progress_total !== null ? ` · ${job.progress_current ?? 0}/${job.progress_total}` : '';
  return (
    <div className="ctx-job">
      <p className={job.error ? 'ctx-job-text is-error' : 'ctx-job-text'}>
        {t(text)}
        {progress}
      </p>
      <JobProgress job={job} showValue />
    </div>
  );
}
