import type { CaseStats } from '@/api/resources/cases';
import { useI18n } from '@/i18n/useI18n';

/** The five figures of the case base. */
export function CasesStats({ stats }: { stats: CaseStats }) {
  const { t } = useI18n();
  const sources = stats.sources.length > 0 ? stats.sources.join(', ') : '—';
  const figures: [string, string | number, string?][] = [
    ['получено обращений', stats.incoming],
    ['идут в черновик', stats.usable],
    ['пар с ответом', stats.total],
    ['выключено вручную', stats.hidden],
    ['откуда приходят', sources, 'is-text'],
  ];
  return (
    <div className="cases-stats">
      {figures.map(([caption, value, kind]) => (
        <div key={caption} className={`cases-stat${kind ? ` ${kind}` : ''}`}>
          <div className="cases-stat-value" title={kind ? String(value) : undefined}>
            {value}
          </div>
          <div className="cases-stat-caption">{t(caption)}</div>
        </div>
      ))}
    </div>
  );
}
