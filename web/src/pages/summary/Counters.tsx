import { Link } from 'react-router-dom';
import { useI18n } from '@/i18n/useI18n';
import { countWithNoun } from '@/frame/format/plural';
import type { Dashboard } from './dashboard';

const DEFAULT_DAYS = 14;

interface CounterProps {
  to: string;
  value: number | null | undefined;
  label: string;
  note: string;
  tone?: 'danger';
}

function Counter({ to, value, label, note, tone }: CounterProps) {
  return (
    <Link to={to} className={`summary-counter${tone ? ` is-${tone}` : ''}`}>
      <span className="summary-counter-value">{value ?? '—'}</span>
      <span className="summary-counter-label">{label}</span>
      <span className="summary-counter-note">{note}</span>
    </Link>
  );
}

export function Counters({ dashboard }: { dashboard: Dashboard | null }) {
  const { t } = useI18n();
  const days = dashboard?.mail.days ?? DEFAULT_DAYS;
  const overdue = dashboard ? dashboard.urgent.filter((task) => task.overdue).length : null;
  return (
    <div className="summary-counters">
      <Counter
        to="/mail"
        value={dashboard?.mail.unanswered}
        label={t('без ответа')}
        note={`${t('за')} ${countWithNoun(days, 'день', 'дня', 'дней')}, ${t('мне лично')}`}
      />
      <Counter
        to="/mail"
        value={dashboard?.mail.unread}
        label={t('непрочитанных')}
        note={t('в личной переписке')}
      />
      <Counter
        to="/board"
        value={dashboard?.urgent.length}
        label={t('срочных задач')}
        note={`${t('просрочено:')} ${overdue ?? '—'}`}
        tone={overdue ? 'danger' : undefined}
      />
    </div>
  );
}
