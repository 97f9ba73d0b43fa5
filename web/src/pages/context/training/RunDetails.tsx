import {
  activateRun,
  pauseRun,
  resumeRun,
  type AdapterOverview,
  type Run,
} from '@/api/resources/training';
import { Alert } from '@/frame/components/Alert';
import { useI18n } from '@/i18n/useI18n';
import { Comparisons } from './Comparisons';
import { TEACHER_NAME } from './trainingLabels';
import { canActivate, modeLabel, runMode, runStatusLabel } from './trainingRules';

const TRAINING = new Set(['pending', 'preparing', 'training', 'evaluating']);

export interface RunDetailsProps {
  run: Run;
  overview: AdapterOverview;
  busy: boolean;
  act: (task: () => Promise<Run | null | void>) => void;
}

export function RunDetails({ run, overview, busy, act }: RunDetailsProps) {
  const { t } = useI18n();
  const jobRuns = overview.job?.status === 'running' || overview.job?.status === 'queued';
  const model = overview.models.find((m) => m.key === run.model_key) ?? null;
  const tk = run.tokenization;
  const tooLong = tk ? Object.values(tk.too_long).reduce((sum, n) => sum + n, 0) : 0;
  return (
    <div className="ctx-run" aria-label={t('Запуск обучения')}>
      <p>
        <strong>{modeLabel(runMode(run))}</strong> · {runStatusLabel(run.status)} ·{' '}
        {run.completed_steps}/{run.parameters.iterations ?? '—'}
        {run.parameters.epochs !== null ? ` · ${t('Эпохи')}: ${run.parameters.epochs}` : ''}
      </p>
      {tk?.origins ? (
        <p className="ctx-note">
          {TEACHER_NAME}: {tk.origins.polza} · {t('Во всех частях выборки')}:{' '}
          {[
            `${t('ваших правок')} ${tk.origins.edits}`,
            `${t('локальных черновиков')} ${tk.origins.generated}`,
            `${t('отклонено пар')} ${tk.rejected}`,
          ].join(' · ')}
        </p>
      ) : null}
      {run.error ? <Alert kind="error">{t(run.error)}</Alert> : null}
      {run.activation_error ? <Alert kind="warning">{t(run.activation_error)}</Alert> : null}
      {tk ? (
        <p className="ctx-note">
          {t('Примеров для обучения')}: {tk.counts.train ?? 0}
          {tk.filtered_short !== null
            ? ` · ${t('Отсеяно коротких ответов')}: ${tk.filtered_short}`
            : ''}
          {' · '}
          {t('Пропущено длинных примеров')}: {tooLong}
        </p>
      ) : null}
      <div className="ctx-actions">
        {jobRuns && TRAINING.has(run.status) ? (
          <button
            type="button"
            className="btn btn-secondary"
            disabled={busy}
            onClick={() => act(() => pauseRun(run.id))}
          >
            {t('Сохранить веса и приостановить')}
          </button>
        ) : null}
        {!jobRuns && run.status !== 'ready' ? (
          model && !model.trainable ? (
            <Alert kind="warning">{t(model.warning ?? '')}</Alert>
          ) : (
            <button
              type="button"
              className="btn btn-secondary"
              disabled={busy || model === null}
              onClick={() => act(() => resumeRun(run.id))}
            >
              {t('Продолжить с сохранённых весов')}
            </button>
          )
        ) : null}
        {run.status === 'ready' ? (
          <button
            type="button"
            className="btn btn-primary"
            disabled={busy || !canActivate(run)}
            onClick={() => act(() => activateRun(run.id))}
          >
            {t('Использовать этот стиль в ответах')}
          </button>
        ) : null}
      </div>
      {run.comparisons.length > 0 ? <Comparisons run={run} busy={busy} act={act} /> : null}
    </div>
  );
}
