import { useI18n } from '@/i18n/useI18n';
import type { Triage as TriageData } from '../mailTypes';
import { triageTone } from './replyRules';

const ROWS: [keyof TriageData, string][] = [
  ['summary', 'Суть'],
  ['deadline', 'Срок'],
  ['checks', 'Проверить'],
  ['recipients', 'Адресаты'],
  ['decision', 'Нужно решить'],
];

const TONE_CLASS = {
  danger: 'badge-danger',
  priority: 'badge-warning',
  plain: '',
  success: 'badge-success',
};

const asText = (value: unknown) =>
  Array.isArray(value) ? value.join(', ') : typeof value === 'string' ? value : '';

export function Triage({ triage }: { triage: TriageData }) {
  const { t } = useI18n();
  return (
    <details className="reply-triage">
      <summary>
        {t('Разбор письма')}
        {triage.action ? (
          <span className={`badge ${TONE_CLASS[triageTone(triage.action)]}`}>{triage.action}</span>
        ) : null}
        {triage.category ? <span className="reply-triage-category">{triage.category}</span> : null}
      </summary>
      <dl>
        {ROWS.filter(([field]) => asText(triage[field]).trim() !== '').map(([field, label]) => (
          <div key={field} className="reply-triage-row">
            <dt>{t(label)}</dt>
            <dd>{asText(triage[field])}</dd>
          </div>
        ))}
      </dl>
      {triage.warning ? <p className="reply-triage-warning">{triage.warning}</p> : null}
    </details>
  );
}
