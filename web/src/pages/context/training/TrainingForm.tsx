import { useState } from 'react';
import type { AdapterOverview, Dataset, Run } from '@/api/resources/training';
import { startTraining } from '@/api/resources/training';
import { Alert } from '@/frame/components/Alert';
import { useI18n } from '@/i18n/useI18n';
import { CONTEXT_LENGTHS, EPOCHS, MODES, type Mode } from './trainingLabels';
import { canTrain, isCurrent, limitValid, modeLabel, parseLimit, stepPlan } from './trainingRules';
import { TeacherPanel } from './TeacherPanel';

export interface TrainingFormProps {
  overview: AdapterOverview;
  dataset: Dataset | null;
  busy: boolean;
  act: (task: () => Promise<Run | null | void>) => void;
  onStarted: (run: Run) => void;
}

const jobActive = (overview: AdapterOverview) =>
  overview.job !== null && (overview.job.status === 'running' || overview.job.status === 'queued');

export function TrainingForm({ overview, dataset, busy, act, onStarted }: TrainingFormProps) {
  const { t } = useI18n();
  const [mode, setMode] = useState<Mode>('correspondence');
  const [whole, setWhole] = useState(true);
  const [epochs, setEpochs] = useState(1);
  const [chosenKey, setChosenKey] = useState<string | null>(null);
  const [limitRaw, setLimitRaw] = useState('200');
  const [maxSeq, setMaxSeq] = useState(4096);
  const [pairs, setPairs] = useState<unknown[]>([]);
  const epochTraining = overview.epoch_training;
  const modelKey = chosenKey ?? overview.models[0]?.key ?? '';
  const model = overview.models.find((m) => m.key === modelKey) ?? null;
  const valid = limitValid(limitRaw, epochTraining, whole);
  const limit = parseLimit(limitRaw);
  const train = dataset?.report.splits.train ?? 0;
  const plan = stepPlan(train, epochTraining && whole, limit, epochs);
  const allowed = canTrain({
    somethingRuns: busy,
    jobActive: jobActive(overview),
    limitValid: valid,
    mode: epochTraining ? mode : 'correspondence',
    chosenPairs: pairs.length,
    model,
    dataset,
  });

  const changeMode = (next: Mode) => {
    setMode(next);
    setPairs([]);
  };

  const start = () =>
    act(async () => {
      if (!dataset || !model) return;
      const request = epochTraining
        ? {
            dataset_id: dataset.id,
            model_key: model.key,
            max_seq_length: maxSeq,
            mode,
            epochs,
            iterations: whole ? null : limit,
            teacher_pairs: mode === 'teacher' ? pairs : [],
          }
        : {
            dataset_id: dataset.id,
            model_key: model.key,
            max_seq_length: maxSeq,
            iterations: limit,
          };
      const run = await startTraining(request);
      if (run) {
        onStarted(run);
        setPairs([]);
      }
      return run;
    });

  return (
    <div className="ctx-training-form">
      <div className="ctx-form-grid">
        {epochTraining ? (
          <>
            <label className="field">
              <span className="field-label">{t('Режим обучения')}</span>
              <select
                className="input"
                value={mode}
                onChange={(e) => changeMode(e.target.value as Mode)}
              >
                {MODES.map((m) => (
                  <option key={m} value={m}>
                    {modeLabel(m)}
                  </option>
                ))}
              </select>
            </label>
            <label className="field">
              <span className="field-label">{t('Объём')}</span>
              <select
                className="input"
                value={whole ? 'all' : 'limit'}
                onChange={(e) => setWhole(e.target.value === 'all')}
              >
                <option value="all">{t('Вся выборка')}</option>
                <option value="limit">{t('С лимитом')}</option>
              </select>
            </label>
            <label className="field">
              <span className="field-label">{t('Эпохи')}</span>
              <select
                className="input"
                value={epochs}
                onChange={(e) => setEpochs(Number(e.target.value))}
              >
                {EPOCHS.map((n) => (
                  <option key={n} value={n}>
                    {n}
                  </option>
                ))}
              </select>
            </label>
          </>
        ) : null}
        <label className="field">
          <span className="field-label">{t('Базовая модель')}</span>
          <select className="input" value={modelKey} onChange={(e) => setChosenKey(e.target.value)}>
            {overview.models.map((m) => (
              <option key={m.key} value={m.key}>
                {m.label}
              </option>
            ))}
          </select>
        </label>
        {!epochTraining || !whole ? (
          <label className="field">
            <span className="field-label">
              {epochTraining ? t('Лимит пар') : t('Шагов обучения')}
            </span>
            <input
              className="input"
              type="number"
              min={20}
              max={2000}
              value={limitRaw}
              onChange={(e) => setLimitRaw(e.target.value)}
            />
          </label>
        ) : null}
        <label className="field">
          <span className="field-label">{t('Длина контекста')}</span>
          <select
            className="input"
            value={maxSeq}
            onChange={(e) => setMaxSeq(Number(e.target.value))}
          >
            {CONTEXT_LENGTHS.map((n) => (
              <option key={n} value={n}>
                {n}
              </option>
            ))}
          </select>
        </label>
      </div>
      {model?.warning ? <Alert kind="warning">{t(model.warning)}</Alert> : null}
      {!valid ? (
        <Alert kind="warning">
          {t('Укажите целое число от 20 до 2000 или выберите всю выборку.')}
        </Alert>
      ) : null}
      {epochTraining && valid ? (
        <p className="ctx-note">
          {t('До отбора')}: {plan.perEpoch} × {plan.epochs} = {plan.steps} {t('шагов')}.{' '}
          {t('Контрольные примеры не участвуют в обучении.')}
        </p>
      ) : null}
      {epochTraining && mode !== 'correspondence' ? (
        <p className="ctx-note">
          {t(
            'Редактор учится на парах «черновик → ваш ответ». Если подходящей правки нет, сервер создаёт нейтральный черновик локально.',
          )}
        </p>
      ) : null}
      {epochTraining &&
      mode === 'teacher' &&
      overview.teacher_models.length > 0 &&
      isCurrent(dataset) ? (
        <TeacherPanel
          key={dataset.id}
          datasetId={dataset.id}
          models={overview.teacher_models}
          pairs={pairs}
          onPairs={setPairs}
        />
      ) : null}
      <button type="button" className="btn btn-primary" disabled={!allowed} onClick={start}>
        {t('Обучить и сравнить')}
      </button>
    </div>
  );
}
