import { reviewComparison, type Choice, type Run } from '@/api/resources/training';
import { Alert } from '@/frame/components/Alert';
import { useI18n } from '@/i18n/useI18n';
import { CHOICE_LABELS } from './trainingLabels';
import { percent, runMode } from './trainingRules';

export interface ComparisonsProps {
  run: Run;
  busy: boolean;
  act: (task: () => Promise<Run | null | void>) => void;
}

const CHOICES = Object.keys(CHOICE_LABELS) as Choice[];

export function Comparisons({ run, busy, act }: ComparisonsProps) {
  const { t } = useI18n();
  const rated = run.comparisons.filter((c) => c.choice !== null).length;
  const rewrite = runMode(run) === 'rewrite';
  return (
    <details className="ctx-fold ctx-comparisons">
      <summary>
        {t('Сравнить ответы')} · {t('Оценено')}: {rated}/{run.comparisons.length}
      </summary>
      <p className="ctx-note">
        {t(
          'Сходство текста не оценивает правильность решения. Проверьте факты и формулировки в каждой паре.',
        )}
      </p>
      {run.comparisons.map((comparison) => (
        <details key={comparison.index} className="ctx-comparison">
          <summary>
            {t('Пример')} {comparison.index + 1} ·{' '}
            {comparison.choice ? t(CHOICE_LABELS[comparison.choice]) : t('Ждёт оценки')}
          </summary>
          {comparison.rewrite_problem ? (
            <Alert kind="warning">
              {t('Проверьте сохранение содержания в ответе обученной модели.')}
            </Alert>
          ) : null}
          <details open={rewrite}>
            <summary>
              {rewrite ? t('Общий черновик для обеих моделей') : t('Переписка для сравнения')}
            </summary>
            {comparison.messages
              .filter((m) => m.role !== 'system')
              .map((m, index) => (
                <pre key={index}>{m.content}</pre>
              ))}
          </details>
          <details>
            <summary>{t('Ваш исходный ответ')}</summary>
            <pre>{comparison.expected}</pre>
          </details>
          <div className="ctx-pair">
            {(
              [
                ['Обычная модель', comparison.baseline, comparison.baseline_similarity],
                ['Обученная модель', comparison.adapted, comparison.adapted_similarity],
              ] as const
            ).map(([title, answer, similarity]) => (
              <div key={title} className="ctx-pair-side">
                <h5>{t(title)}</h5>
                <pre>{answer}</pre>
                <p className="ctx-note">
                  {t('Текстовое совпадение с исходным ответом')}: {percent(similarity)}
                </p>
              </div>
            ))}
          </div>
          <div
            className="ctx-actions"
            role="group"
            aria-label={`${t('Пример')} ${comparison.index + 1}`}
          >
            {CHOICES.map((choice) => (
              <button
                key={choice}
                type="button"
                className={`btn ${comparison.choice === choice ? 'btn-primary' : 'btn-secondary'}`}
                aria-pressed={comparison.choice === choice}
                disabled={busy}
                onClick={() => act(() => reviewComparison(run.id, comparison.index, choice))}
              >
                {t(CHOICE_LABELS[choice])}
              </button>
            ))}
          </div>
        </details>
      ))}
    </details>
  );
}
