// The page's own titles, descriptions and confirmations of the job types; the sidebar keeps its
// shorter labels elsewhere. A type the server offers that is not listed here shows its raw name.
import type { IndexStats } from '@/api/resources/jobs';

export interface JobTypeInfo {
  title: string;
  description: string;
  /** Asked before starting; absent when the job starts at once. */
  confirmation?: string;
  danger?: boolean;
}

const RESYNC = 'imap_resync';

const TYPES: Record<string, JobTypeInfo> = {
  imap_sync: {
    title: 'Синхронизация почты',
    description: 'Забирает новые письма по IMAP и складывает их в локальную базу',
  },
  [RESYNC]: {
    title: 'Пересинхронизация почты',
    description:
      'Удаляет скачанные письма и загружает ящик с нуля. Нужна, когда база разошлась с ящиком: обычная синхронизация берёт только письма новее последнего известного и пропущенное не вернёт',
    danger: true,
  },
  email_classify: {
    title: 'Разбор писем',
    description: 'Отделяет живую переписку от рассылок, роботов и календарных уведомлений',
  },
  email_reclassify: {
    title: 'Повторный разбор',
    description: 'Сбрасывает метки и раскладывает все письма заново',
    confirmation:
      'Сбросить метки у всех писем и разобрать заново? Письма не пострадают, но заголовки будут дозагружены с сервера.',
  },
  style_profile: {
    title: 'Профиль стиля',
    description: 'Разбирает отправленные письма и твои правки черновиков — по нему пишутся ответы',
  },
  correspondence_corpus: {
    title: 'Корпус переписки',
    description:
      'Собирает Markdown по всем цепочкам, читает вложения и разбирает ваши ответы локальной моделью. Продолжает прерванную обработку.',
  },
  training_dataset: {
    title: 'Подготовка обучающей выборки',
    description:
      'Создаёт пары «известная переписка → мой ответ» из проверенных документов и разделяет цепочки для обучения и оценки.',
  },
  adapter_runtime: {
    title: 'Подготовка среды обучения',
    description:
      'Устанавливает отдельную среду MLX. Обучение и подключение выполняются в «Моём контексте».',
  },
  adapter_train: {
    title: 'Локальное обучение адаптера',
    description: 'Обучает мой стиль и сравнивает ответы перед подключением.',
  },
  cases_backfill: {
    title: 'Догрузка обращений',
    description:
      'Скачивает письма с общих ящиков за прошлые годы — обычная синхронизация берёт только последние месяцы',
  },
  cases_reclassify: {
    title: 'Пересчёт меток обращений',
    description:
      'Возвращает письма с общих ящиков в живую переписку: по адресу вида info@ они попадают в машинный шум',
  },
  reply_cases: {
    title: 'База обращений',
    description:
      'Достаёт из пересылок пары «с чем обратились — что ответил». На них опирается ответ по обращению',
  },
  email_index: {
    title: 'Индексация писем',
    description:
      'Восстанавливает текст старых HTML-писем, исправляет пропуски и индексирует новые письма. Прерванную работу можно продолжить.',
  },
  email_reindex: {
    title: 'Переиндексация с нуля',
    description: 'Удаляет весь индекс и считает его заново. Нужна после смены модели эмбеддингов',
    confirmation:
      'Удалить текущий индекс и пересчитать его с нуля? Письма не пострадают, но поиск не будет работать до конца пересчёта.',
  },
};

/** Title and description of a type; an unknown type keeps its raw name and no description. */
export function jobTypeInfo(type: string): JobTypeInfo {
  return Object.hasOwn(TYPES, type) ? TYPES[type] : { title: type, description: '' };
}

/**
 * The question asked before starting a type, or null when it starts at once. The resync
 * question is built from the index figures (the letter count only once they are loaded);
 * `t` translates each fixed piece so the number stays outside the translated texts.
 */
export function jobConfirmation(
  type: string,
  stats: IndexStats | null,
  t: (text: string) => string,
): string | null {
  if (type !== RESYNC) {
    const text = jobTypeInfo(type).confirmation;
    return text ? t(text) : null;
  }
  const count = stats ? ` (${stats.emails_total})` : '';
  return [
    `${t('Удалить из базы все письма')}${count}${t(' и скачать ящик заново?')}`,
    t(
      'Письма вернутся с почтового сервера — на это уйдут часы. Глубина загрузки берётся из настроек ящика: пусто — вся история.',
    ),
    t(
      'Задачи, напоминания и профиль стиля останутся, ссылки на письма-источники восстановятся сами.',
    ),
    t(
      'После загрузки понадобится запустить «Индексацию писем» — до неё поиск по почте работать не будет — и «Базу обращений».',
    ),
  ].join('\n\n');
}
