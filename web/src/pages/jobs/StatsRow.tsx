import { useI18n } from '../../i18n/useI18n';
import { formatBytes } from '../../frame/format/bytes';
import type { IndexStats, LoadedModels } from './jobsData';

interface StatsRowProps {
  stats: IndexStats;
  models: LoadedModels | null;
}

function memoryFigure(models: LoadedModels | null): string {
  if (!models?.available) return '—';
  return models.totalBytes > 0 ? formatBytes(models.totalBytes) : '0';
}

/** The search index and the language models held in memory, as a row of figures. */
export function StatsRow({ stats, models }: StatsRowProps) {
  const { t } = useI18n();
  const names = models?.names ?? [];
  return (
    <div className="jobs-stats">
      <div className="jobs-stat">
        <div className="jobs-stat-value">
          {stats.emailsIndexed} / {stats.emailsEligible}
        </div>
        <div className="jobs-stat-caption">{t('писем доступны поиску')}</div>
      </div>
      <div className="jobs-stat">
        <div className="jobs-stat-value">{stats.chunks}</div>
        <div className="jobs-stat-caption">{t('фрагментов в индексе')}</div>
      </div>
      {stats.emailsUnsearchable > 0 ? (
        <div className="jobs-stat">
          <div className="jobs-stat-value">{stats.emailsUnsearchable}</div>
          <div className="jobs-stat-caption">{t('писем без текста и темы')}</div>
        </div>
      ) : null}
      <div className="jobs-stat">
        <div className="jobs-stat-value">
          {stats.personal}
          <span className="jobs-stat-dim"> / {stats.noise}</span>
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
