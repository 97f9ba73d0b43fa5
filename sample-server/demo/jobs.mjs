// Job history at start: one job running with progress, one waiting for
// it, and finished, failed and paused runs.
import { DAY, HOUR, MINUTE } from '../lib/time.mjs';

export function demoJobs(jobs, now) {
  const classify = jobs.add({ type: 'email_classify', created_at: now - 14 * MINUTE });
  jobs.add({
    type: 'email_index',
    status: 'queued',
    created_at: now - 13 * MINUTE,
    after: classify.id,
  });
  jobs.add({
    type: 'imap_sync',
    status: 'done',
    created_at: now - 12 * MINUTE,
    started_at: now - 12 * MINUTE,
    finished_at: now - 12 * MINUTE + 5400,
    progress_current: 4,
    message: 'Новых писем: 3',
  });
  jobs.add({
    type: 'style_profile',
    status: 'done',
    created_at: now - 26 * HOUR,
    started_at: now - 26 * HOUR,
    finished_at: now - 26 * HOUR + 4 * MINUTE,
    progress_current: 180,
    message: 'Профиль стиля обновлён',
  });
  jobs.add({
    type: 'adapter_train',
    status: 'paused',
    created_at: now - 2 * DAY,
    started_at: now - 2 * DAY,
    progress_current: 120,
    message: 'Приостановлено: модель нужна для ответа',
  });
  jobs.add({
    type: 'email_reclassify',
    status: 'failed',
    created_at: now - 3 * DAY,
    started_at: now - 3 * DAY,
    finished_at: now - 3 * DAY + 11 * MINUTE,
    progress_current: 310,
    error: 'Модель не ответила за 120 секунд',
  });
  jobs.add({
    type: 'correspondence_corpus',
    status: 'done',
    created_at: now - 5 * DAY,
    started_at: now - 5 * DAY,
    finished_at: now - 5 * DAY + 38 * MINUTE,
    progress_current: 96,
    message: 'Корпус собран',
  });
  jobs.add({
    type: 'reply_cases',
    status: 'done',
    created_at: now - 6 * DAY,
    started_at: now - 6 * DAY,
    finished_at: now - 6 * DAY + 7 * MINUTE,
    progress_current: 150,
    message: 'База обращений обновлена',
  });
}
