import type { IndexStats } from '@/api/resources/jobs';
import type { LoadedModels } from '@/api/resources/models';
import { useI18n } from '@/i18n/useI18n';
import { eligibleOf, memoryFigure, noiseOf } from './jobsData';

interface StatsRowProps {
  stats: IndexStats;
  models: LoadedModels | null;
}

/** The search index and the language models held in memory, as a row of figures. */
export function StatsRow({ stats, models }: StatsRowProps) {
  const { t } = useI18n();
  const names = (models?.models ?? []).map((model) => model.name);
  return (
    <div className="jobs-stats">
      <div className="jobs-stat">
        <div className="jobs-stat-value">
          {stats.emails_indexed} / {eligibleOf(stats)}
        </div>
        <div className="jobs-stat-caption">{t('писем доступны поиску')}</div>
      </div>
      <div className="jobs-stat">
        <div className="jobs-stat-value">{stats.chunks}</div>
        <div className="jobs-stat-caption">{t('фрагментов в индексе')}</div>
      </div>
      {stats.emails_unsearchable > 0 ? (
        <div className="jobs-stat">
          <div className="jobs-stat-value">{stats.emails_unsearchable}</div>
          <div className="jobs-stat-caption">{t('писем без текста и темы')}</div>
        </div>
      ) : null}
      <div className="jobs-stat">
        <div className="jobs-stat-value">
          {stats.kinds.personal ?? 0}
          <span className="jobs-stat-dim"> / {noiseOf(stats.kinds)}</span>
        </div>
        <div className="jobs-stat-caption">{t('переписка / машинный шум')}</div>
      </div>
      <div className={`jobs-stat${names.length > 1 ? ' is-warning' : ''}`}>
        <div className="jobs-stat-value">{memoryFigure(models)}</div>
        <div className="jobs-stat-caption" title={names.join(', ') || undefined}>
          {names.length > 0 ? `${t('в памяти: ')}${names.join(', ')}` : t('моделей в памяти нет')}
        </div>
      </div>
    </div>
  );
}
