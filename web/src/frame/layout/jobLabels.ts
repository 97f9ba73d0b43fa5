const JOB_LABELS: Record<string, string> = {
  imap_sync: 'Синхронизация почты',
  reply_cases: 'Сборка базы обращений',
  cases_backfill: 'Догрузка обращений',
  cases_reclassify: 'Пересчёт меток обращений',
  email_classify: 'Разбор писем',
  email_reclassify: 'Повторный разбор',
  email_index: 'Индексация писем',
  email_reindex: 'Переиндексация',
  style_profile: 'Профиль стиля',
  correspondence_corpus: 'Корпус переписки',
  training_dataset: 'Подготовка обучающей выборки',
  adapter_runtime: 'Подготовка среды обучения',
  adapter_train: 'Обучение и сравнение адаптера',
};

/** The sidebar's name for a job type; an unknown type shows as it came. */
export function jobTypeLabel(type: string): string {
  return Object.hasOwn(JOB_LABELS, type) ? JOB_LABELS[type] : type;
}

/**
 * How a running job is drawn while the server cannot be reached: its last known progress,
 * standing still, since nothing is known about it until the server answers again.
 */
export function pausedWhileOffline<T extends { status: string }>(job: T, offline: boolean): T {
  return offline ? { ...job, status: 'paused' } : job;
}
