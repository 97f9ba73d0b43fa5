import { Alert } from '@/frame/components/Alert';
import { useI18n } from '@/i18n/useI18n';
import { REASON_LABELS } from '../corpus/corpusLabels';
import { JobLine } from '../JobLine';
import { NoticeAlerts } from '../NoticeAlerts';
import { ExampleTabs } from './ExampleTabs';
import type { DatasetState } from './useDataset';

export function DatasetCard({ data }: { data: DatasetState }) {
  const { t } = useI18n();
  const { dataset, current, stats } = data;
  const report = dataset?.report;
  const skipped = report ? Object.entries(report.skipped) : [];
  return (
    <div className="ctx-card ctx-dataset">
      <h3>{t('Примеры для обучения и проверки')}</h3>
      <ul className="ctx-notes">
        <li>
          {t(
            'Из автоматически проверенных исходников: известная история → мой фактический ответ. Будущие письма и наблюдения модели не входят в обучение; связанные цепочки остаются в одной части выборки.',
          )}
        </li>
        <li>
          {t(
            'Нажмите «Подготовить выборку», затем откройте «Контрольная выборка». Просмотрите 50–100 примеров разных месяцев и длины ответа, исключите неподходящие цепочки и подготовьте выборку заново. Проверять все письма не требуется. Обучение и подключение стиля запускаются отдельно.',
          )}
        </li>
        <li>
          {t(
            'Если корпус ещё собирается, поставьте его на паузу. Выборку можно подготовить по уже сохранённым исходникам, затем продолжить сборку корпуса.',
          )}
        </li>
      </ul>
      <div className="ctx-actions">
        <button
          type="button"
          className="btn btn-primary"
          disabled={data.busy || data.jobActive}
          onClick={() => void data.prepare()}
        >
          {t('Подготовить выборку')}
        </button>
        <button
          type="button"
          className="btn btn-secondary"
          disabled={data.busy || !current || !report?.examples}
          onClick={() => void data.download()}
        >
          {t('Скачать выборку')}
        </button>
      </div>
      {stats?.job ? <JobLine job={stats.job} /> : null}
      {dataset?.stale ? (
        <Alert kind="warning">{t('Корпус изменился: подготовьте выборку заново.')}</Alert>
      ) : null}
      {report?.error ? <Alert kind="error">{t(report.error)}</Alert> : null}
      {data.loadError ? <Alert kind="error">{data.loadError}</Alert> : null}
      <NoticeAlerts notices={data.notices} />
      {current && report ? (
        <>
          <dl className="ctx-counts">
            <div>
              <dt>{t('Примеров')}: </dt>
              <dd>{report.examples}</dd>
            </div>
            <div>
              <dt>{t('Независимых групп')}: </dt>
              <dd>{report.groups}</dd>
            </div>
            <div>
              <dt>{t('Коротких ответов')}: </dt>
              <dd>{report.short_replies}</dd>
            </div>
          </dl>
          <p className="ctx-note">
            {t('Цепочек отобрано автоматически')}: {report.admissions.automatic} ·{' '}
            {t('Разбор подтверждён мной')}: {report.admissions.human}
          </p>
          {!report.has_all_splits ? (
            <Alert kind="warning">
              {t(
                'Для обучения и честной проверки нужны дополнительные независимые проверенные цепочки: одна из частей выборки пока пуста.',
              )}
            </Alert>
          ) : null}
          {skipped.length > 0 ? (
            <details className="ctx-fold">
              <summary>{t('Почему примеры пропущены')}</summary>
              <ul>
                {skipped.map(([code, n]) => (
                  <li key={code}>
                    {REASON_LABELS[code] ? t(REASON_LABELS[code]) : code}: {n}
                  </li>
                ))}
              </ul>
            </details>
          ) : null}
          <ExampleTabs data={data} />
        </>
      ) : null}
    </div>
  );
}
