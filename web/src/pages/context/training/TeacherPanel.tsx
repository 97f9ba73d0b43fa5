import { useState } from 'react';
import {
  teacherPreview,
  teacherSend,
  type TeacherPreview,
  type TeacherResult,
} from '@/api/resources/training';
import { Alert } from '@/frame/components/Alert';
import { useI18n } from '@/i18n/useI18n';
import { failureText } from '../failureText';
import { TEACHER_NAME } from './trainingLabels';
import { TEACHER_PAIRS_MAX, teacherEstimate } from './trainingRules';

export interface TeacherPanelProps {
  datasetId: string;
  models: string[];
  pairs: unknown[];
  onPairs: (pairs: unknown[]) => void;
}

const money = (value: number) => value.toFixed(2);

/** Paid example pairs from the cloud teacher, each sent only after its text was checked. */
export function TeacherPanel({ datasetId, models, pairs, onPairs }: TeacherPanelProps) {
  const { t } = useI18n();
  const [model, setModel] = useState(models[0]);
  const [offset, setOffset] = useState(0);
  const [preview, setPreview] = useState<TeacherPreview | null>(null);
  const [result, setResult] = useState<TeacherResult | null>(null);
  const [consent, setConsent] = useState(false);
  const [working, setWorking] = useState(false);
  const [error, setError] = useState<string | null>(null);

  const discard = () => {
    setPreview(null);
    setResult(null);
    setConsent(false);
  };

  const request = async (task: () => Promise<void>) => {
    setWorking(true);
    setError(null);
    try {
      await task();
    } catch (failure) {
      discard();
      setError(failureText(failure));
    } finally {
      setWorking(false);
    }
  };

  const prepare = () =>
    request(async () => {
      setPreview(await teacherPreview(datasetId, model, offset));
    });

  const send = () =>
    request(async () => {
      if (!preview) return;
      setResult(await teacherSend(datasetId, preview.ticket));
    });

  const next = () => {
    discard();
    setOffset((n) => n + 1);
  };

  const add = () => {
    if (!result) return;
    onPairs([...pairs, result.pair]);
    next();
  };

  return (
    <details className="ctx-fold ctx-teacher">
      <summary>
        {t('Облачный учитель · ')}
        {TEACHER_NAME} · {pairs.length}/{TEACHER_PAIRS_MAX}
      </summary>
      <p className="ctx-note">
        {t(
          'Пробные пары действуют один час в открытой панели. Остальные примеры обрабатываются локально. Обучение не запускает платные запросы.',
        )}
      </p>
      {pairs.length > 0 ? (
        <button type="button" className="btn btn-ghost" onClick={() => onPairs([])}>
          {t('Убрать выбранные пары')}
        </button>
      ) : null}
      {error ? <Alert kind="error">{error}</Alert> : null}
      {pairs.length < TEACHER_PAIRS_MAX ? (
        <div className="ctx-teacher-body">
          <label className="field">
            <span className="field-label">{t('Модель учителя')}</span>
            <select
              className="input"
              value={model}
              disabled={working || result !== null}
              onChange={(event) => {
                setModel(event.target.value);
                discard();
              }}
            >
              {models.map((name) => (
                <option key={name} value={name}>
                  {name}
                </option>
              ))}
            </select>
          </label>
          {preview ? (
            <div className="ctx-teacher-preview">
              <p className="ctx-note">
                {t('За 1 млн токенов, вход / выход')} · {money(preview.rates.input)} /{' '}
                {money(preview.rates.output)} ₽
              </p>
              <p className="ctx-note">
                {t('Ориентир при 500 входных и 250 выходных токенах')} · ≈{' '}
                {money(teacherEstimate(preview.rates))} ₽ ·{' '}
                {t('Ответ до 800 токенов. Итог зависит от расхода.')}
              </p>
              <details>
                <summary>
                  {t('Инструкция для ')}
                  {TEACHER_NAME}
                </summary>
                <pre>{preview.prompt}</pre>
              </details>
              <p className="ctx-label">{t('Текст для отправки')}</p>
              <pre>{preview.masked}</pre>
              <label className="ctx-check">
                <input
                  type="checkbox"
                  checked={consent}
                  disabled={working || result !== null}
                  onChange={(event) => setConsent(event.target.checked)}
                />
                {t(
                  'Проверил текст. Личных и конфиденциальных данных нет. Разрешаю отправить этот пример в ',
                )}
                {TEACHER_NAME}.
              </label>
            </div>
          ) : null}
          {result ? (
            <div className="ctx-teacher-result">
              <p className="ctx-label">{t('Ваш ответ')}</p>
              <pre>{result.answer}</pre>
              <p className="ctx-label">{t('Черновик учителя')}</p>
              <pre>{result.draft}</pre>
              <p className="ctx-note">
                {t('Токены, вход / выход')} · {result.tokens.input ?? '—'} /{' '}
                {result.tokens.output ?? '—'}
              </p>
              <button type="button" className="btn btn-primary" onClick={add}>
                {t('Добавить в обучение')}
              </button>
            </div>
          ) : null}
          <div className="ctx-actions">
            {result === null ? (
              preview === null ? (
                <button
                  type="button"
                  className="btn btn-secondary"
                  disabled={working}
                  onClick={() => void prepare()}
                >
                  {working ? t('Обработка…') : t('Подготовить предпросмотр')}
                </button>
              ) : (
                <button
                  type="button"
                  className="btn btn-primary"
                  disabled={working || !consent}
                  onClick={() => void send()}
                >
                  {working ? t('Обработка…') : t('Отправить один пример · платно')}
                </button>
              )
            ) : null}
            <button type="button" className="btn btn-ghost" disabled={working} onClick={next}>
              {t('Пропустить')} · {offset + 1}
            </button>
          </div>
        </div>
      ) : null}
    </details>
  );
}
