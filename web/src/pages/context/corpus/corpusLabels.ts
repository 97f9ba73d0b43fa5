// Names of the corpus queues and of the reasons replies were skipped (the training section
// uses the reasons too). A code missing from a table shows as it is.
export const QUALIFICATION_LABELS: Record<string, string> = {
  eligible: 'Подходит для обучения',
  review: 'Нужна проверка',
  technical: 'Нужен повтор обработки',
  reference: 'Только для справки',
  pending: 'Ждёт обработки',
};

export const REASON_LABELS: Record<string, string> = {
  no_own_replies: 'Нет моих ответов',
  automated_reply: 'Автоматический ответ',
  service_context: 'Ответ на служебную рассылку',
  legacy_snapshot: 'Старый формат исходников: обновите корпус',
  missing_snapshot: 'Цепочки без сохранённых исходников: обновите корпус',
  empty_reply: 'Ответ без собственного текста',
  long_reply: 'Ответ длиннее лимита',
  no_context: 'Нет ссылки на предыдущее письмо',
  missing_history: 'Неполная история цепочки',
  future_history: 'Некорректная последовательность писем',
  unknown_date: 'Неизвестна дата письма',
  no_incoming: 'Нет входящего письма в истории',
  unread_attachments: 'Непрочитанные вложения в истории',
  long_context: 'История длиннее лимита',
  reply_attachments: 'Ответ содержит исходящие файлы',
  ambiguous_prompt: 'Одинаковый контекст с разными ответами',
  duplicate: 'Повторяющийся пример',
};

export const QUEUES = ['eligible', 'review', 'technical'] as const;

export const FILTERS: { value: string; label: string }[] = [
  ...['eligible', 'review', 'technical', 'reference'].map((value) => ({
    value,
    label: QUALIFICATION_LABELS[value],
  })),
  { value: 'all', label: 'Все документы' },
  { value: 'with_replies', label: 'С моими ответами' },
  { value: 'excluded', label: 'Исключённые' },
];
