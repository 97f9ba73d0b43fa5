import { Alert } from '@/frame/components/Alert';
import { useI18n } from '@/i18n/useI18n';
import { JobLine } from '../JobLine';
import { NoticeAlerts } from '../NoticeAlerts';
import { FILTERS, QUALIFICATION_LABELS, QUEUES } from './corpusLabels';
import { queueCount } from './corpusRules';
import type { CorpusState } from './useCorpus';

export function CorpusCard({ corpus }: { corpus: CorpusState }) {
  const { t } = useI18n();
  const { stats, action, jobActive } = corpus;
  const counts = stats
    ? [
        ['Цепочек', stats.threads_total],
        ['С моими ответами', stats.threads_with_replies],
        ['Готово', stats.ready],
        ['Проверено', stats.reviewed],
        ['Исключено', stats.excluded],
      ]
    : [];
  return (
    <div className="ctx-card ctx-corpus">
      <h3>{t('Сборка и проверка документов')}</h3>
      <p className="ctx-note">
        {t(
          'Полные цепочки, ваши ответы и наблюдения локальной модели. Документы можно проверить, исправить и скачать в Markdown.',
        )}
      </p>
      <ul className="ctx-notes">
        <li>
          {t(
            'Для обучения автоматически отбираются ваши реальные ответы с предшествующей историей и прочитанными файлами. Цепочки без ваших ответов и рассылки остаются справочными. Ошибка разбора MD не блокирует пригодные пары писем.',
          )}
        </li>
        <li>
          {t(
            'Автоматическая проверка не означает ваше подтверждение. После подготовки выборки просмотрите контрольные примеры; здесь разбирайте исключения. Наблюдения модели требуют отдельной проверки перед использованием как правил.',
          )}
        </li>
      </ul>
      {stats && (stats.qualification_counts.pending ?? 0) > 0 ? (
        <p className="ctx-hint">
          {t(
            'Часть документов ещё не прошла автоматический отбор. Нажмите «Продолжить / обновить корпус»; сохранённые части не потеряются.',
          )}
        </p>
      ) : null}
      {stats ? (
        <dl className="ctx-counts">
          {counts.map(([label, value]) => (
            <div key={label}>
              <dt>{t(String(label))}: </dt>
              <dd>{value}</dd>
            </div>
          ))}
          {stats.errors > 0 ? (
            <div className="is-error">
              <dt>{t('Ошибок')}: </dt>
              <dd>{stats.errors}</dd>
            </div>
          ) : null}
        </dl>
      ) : null}
      <div className="ctx-actions">
        <button
          type="button"
          className="btn btn-primary"
          disabled={action !== null || jobActive}
          onClick={() => void corpus.start()}
        >
          {stats?.documents === 0 || !stats
            ? t('Собрать корпус по всем цепочкам')
            : t('Продолжить / обновить корпус')}
        </button>
        {jobActive ? (
          <button
            type="button"
            className="btn btn-secondary"
            disabled={action !== null}
            onClick={() => void corpus.pause()}
          >
            {t('Пауза после текущей части')}
          </button>
        ) : null}
        <button
          type="button"
          className="btn btn-secondary"
          disabled={!stats?.ready || action !== null}
          onClick={() => void corpus.download()}
        >
          {t('Скачать ZIP')}
        </button>
        <label className="ctx-check">
          <input
            type="checkbox"
            checked={corpus.reviewedOnly}
            onChange={(event) => corpus.setReviewedOnly(event.target.checked)}
          />
          {t('Только проверенные')}
        </label>
      </div>
      <label className="ctx-check">
        <input
          type="checkbox"
          checked={stats?.auto_enabled ?? false}
          disabled={!stats || action === 'auto'}
          onChange={() => void corpus.toggleAuto()}
        />
        {t(
          'Дополнять корпус ежедневно в 03:00 по времени сервера. Первую сборку запустите кнопкой; пауза сохраняется.',
        )}
      </label>
      {stats?.job ? <JobLine job={stats.job} /> : null}
      {corpus.loadError ? <Alert kind="error">{corpus.loadError}</Alert> : null}
      <NoticeAlerts notices={corpus.notices} />
      <div className="ctx-queues" role="group" aria-label={t('Очереди обработки')}>
        {QUEUES.map((queue) => (
          <button
            key={queue}
            type="button"
            className={`btn ${corpus.filter === queue ? 'btn-primary' : 'btn-secondary'}`}
            aria-pressed={corpus.filter === queue}
            onClick={() => corpus.setFilter(queue)}
          >
            {t(QUALIFICATION_LABELS[queue])} · {queueCount(stats, queue)}
          </button>
        ))}
      </div>
      <div className="ctx-filters">
        <input
          className="input"
          type="search"
          placeholder={t('Поиск по теме цепочки')}
          aria-label={t('Поиск по теме цепочки')}
          value={corpus.q}
          onChange={(event) => corpus.setQuery(event.target.value)}
        />
        <select
          className="input"
          aria-label={t('Фильтр документов')}
          value={corpus.filter}
          onChange={(event) => corpus.setFilter(event.target.value)}
        >
          {FILTERS.map((option) => (
            <option key={option.value} value={option.value}>
              {t(option.label)}
            </option>
          ))}
        </select>
      </div>
    </div>
  );
}
