// Names used across the training section. The provider `polza` is shown under its brand.
export const TEACHER_NAME = 'Polza.ai';

export const RUN_STATUS_LABELS: Record<string, string> = {
  pending: 'Ожидает запуска',
  preparing: 'Подготовка модели',
  training: 'Обучение',
  evaluating: 'Сравнение ответов',
  ready: 'Готово',
  paused: 'Приостановлено',
  error: 'Ошибка',
};

export const MODES = ['correspondence', 'rewrite', 'teacher'] as const;
export type Mode = (typeof MODES)[number];

export const CHOICE_LABELS = {
  baseline: 'Обычная лучше',
  adapted: 'Обученная лучше',
  tie: 'Обе подходят',
  reject: 'Обе не подходят',
} as const;

export const TABS = [
  { tab: 'sample', label: 'Контрольная выборка' },
  { tab: 'train', label: 'Обучение' },
  { tab: 'valid', label: 'Настройка' },
  { tab: 'test', label: 'Финальная проверка' },
] as const;

export const CONTEXT_LENGTHS = [2048, 4096, 8192] as const;
export const EPOCHS = [1, 2, 3] as const;
