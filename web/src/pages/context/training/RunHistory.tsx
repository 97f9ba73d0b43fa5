import { deleteRun, type AdapterOverview } from '@/api/resources/training';
import { Icon } from '@/frame/components/Icon';
import { useConfirm } from '@/frame/components/useConfirm';
import { useI18n } from '@/i18n/useI18n';
import { runLabel, runStatusLabel } from './trainingRules';
import type { AdaptersState } from './useAdapters';

export interface RunHistoryProps {
  overview: AdapterOverview;
  adapters: AdaptersState;
  busy: boolean;
  act: (task: () => Promise<void>) => void;
}

export function RunHistory({ overview, adapters, busy, act }: RunHistoryProps) {
  const { t } = useI18n();
  const confirm = useConfirm();
  const selected = overview.runs.find((r) => r.id === adapters.selectedId) ?? null;
  const jobRuns = overview.job?.status === 'running' || overview.job?.status === 'queued';
  const isActive = selected !== null && selected.id === overview.active_id;
  const deleteTitle = isActive
    ? t('Сначала отключите стиль')
    : jobRuns
      ? t('Дождитесь завершения обучения')
      : t('Удалить адаптер');

  const remove = async () => {
    if (!selected) return;
    const answer = await confirm({
      title: 'Удалить адаптер?',
      text: `${runLabel(selected)}\n${t(
        'Веса, промежуточные файлы и сравнения этого запуска будут удалены безвозвратно. Базовая модель, корпус и выборка сохранятся.',
      )}`,
      confirmLabel: 'Удалить',
      danger: true,
    });
    if (answer !== 'yes') return;
    act(async () => {
      await deleteRun(selected.id);
      adapters.select(null);
    });
  };

  if (overview.runs.length === 0) return null;
  return (
    <div className="ctx-run-history">
      <label className="field">
        <span className="field-label">
          {t('История адаптеров')} · {overview.runs.length}
        </span>
        <select
          className="input"
          value={adapters.selectedId ?? ''}
          onChange={(event) => adapters.select(event.target.value)}
        >
          {overview.runs.map((run) => (
            <option key={run.id} value={run.id}>
              {runLabel(run)} · {runStatusLabel(run.status)}
            </option>
          ))}
        </select>
      </label>
      {overview.can_delete_runs && selected ? (
        <button
          type="button"
          className="btn btn-ghost btn-icon"
          title={deleteTitle}
          aria-label={deleteTitle}
          disabled={isActive || jobRuns || busy}
          onClick={() => void remove()}
        >
          <Icon name="trash" />
        </button>
      ) : null}
    </div>
  );
}
