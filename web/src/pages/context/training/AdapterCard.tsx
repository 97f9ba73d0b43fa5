import { useState } from 'react';
import { rollbackToDefault, startRuntime, type Dataset, type Run } from '@/api/resources/training';
import { isActive } from '@/api/resources/jobs';
import { useI18n } from '@/i18n/useI18n';
import { failureText } from '../failureText';
import { JobLine } from '../JobLine';
import { NoticeAlerts } from '../NoticeAlerts';
import { useNotices } from '../useNotices';
import { RunDetails } from './RunDetails';
import { RunHistory } from './RunHistory';
import { TrainingForm } from './TrainingForm';
import { useAdapters } from './useAdapters';

export function AdapterCard({ dataset }: { dataset: Dataset | null }) {
  const { t } = useI18n();
  const adapters = useAdapters();
  const notices = useNotices();
  const [busy, setBusy] = useState(false);
  const { overview, run } = adapters;

  // Every action reloads the overview afterwards; an answer carrying the run replaces it.
  const act = (task: () => Promise<Run | null | void>) => {
    setBusy(true);
    notices.clear();
    task()
      .then((answer) => adapters.afterAction(answer ?? null))
      .catch((failure: unknown) => {
        notices.fail(failureText(failure));
        adapters.reload();
      })
      .finally(() => setBusy(false));
  };

  return (
    <div className="ctx-card ctx-adapters">
      <h3>{t('Обучение и подключение стиля')}</h3>
      <ul className="ctx-notes">
        <li>
          {t(
            'Обучение выполняется на серверном Mac. Сначала скачиваются среда и базовая модель; ваши примеры обрабатываются локально. После обучения сравните ответы и выберите, подключать ли новый стиль.',
          )}
        </li>
        <li>
          {t(
            'Порядок действий: подготовьте среду, выберите модель и нажмите «Обучить и сравнить». Просмотрите каждую пару, отметьте подходящие ответы и нажмите «Использовать этот стиль в ответах». Отключить его можно кнопкой «Вернуть обычную модель».',
          )}
        </li>
      </ul>
      {adapters.loadError ? (
        <div className="ctx-retry" role="alert">
          <strong>{adapters.loadError}</strong>
          <span className="ctx-note">
            {adapters.loading
              ? t('Запрашиваем данные…')
              : `${t('Автоповтор через 5 секунд.')}${
                  adapters.manualRetries > 0
                    ? ` ${t('Попыток вручную')}: ${adapters.manualRetries}`
                    : ''
                }`}
          </span>
          <button
            type="button"
            className="btn btn-secondary"
            disabled={adapters.loading}
            onClick={adapters.retryNow}
          >
            {adapters.loading ? t('Обновляем…') : t('Обновить сейчас')}
          </button>
        </div>
      ) : null}
      {overview === null && !adapters.loadError ? (
        <p className="ctx-note">{t('Загружаем историю обучения…')}</p>
      ) : null}
      <NoticeAlerts notices={notices} />
      {overview ? (
        <>
          {!overview.supported ? (
            <p className="ctx-empty">{t('Для обучения нужен Mac с Apple Silicon.')}</p>
          ) : !overview.runtime_ready ? (
            <button
              type="button"
              className="btn btn-primary"
              disabled={busy || (overview.job !== null && isActive(overview.job))}
              onClick={() =>
                act(async () => {
                  await startRuntime();
                })
              }
            >
              {t('Подготовить среду MLX')}
            </button>
          ) : (
            <TrainingForm
              overview={overview}
              dataset={dataset}
              busy={busy}
              act={act}
              onStarted={(started) => {
                adapters.select(started.id);
                adapters.setRun(started);
              }}
            />
          )}
          {overview.job ? <JobLine job={overview.job} /> : null}
          <RunHistory overview={overview} adapters={adapters} busy={busy} act={act} />
          {overview.active_id ? (
            <div className="ctx-active">
              <span>
                {t('Подключён мой стиль')}: {overview.active_id.slice(0, 8)}
              </span>
              <button
                type="button"
                className="btn btn-secondary"
                disabled={busy}
                onClick={() =>
                  act(async () => {
                    await rollbackToDefault();
                  })
                }
              >
                {t('Вернуть обычную модель')}
              </button>
            </div>
          ) : null}
          {run ? <RunDetails run={run} overview={overview} busy={busy} act={act} /> : null}
        </>
      ) : null}
    </div>
  );
}
