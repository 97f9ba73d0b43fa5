import { Link } from 'react-router-dom';
import { useI18n } from '@/i18n/useI18n';
import { Icon } from '@/frame/components/Icon';
import { formatShortDate } from '@/frame/format/dates';
import type { Dashboard } from './dashboard';

export function UrgentTasks({ dashboard }: { dashboard: Dashboard | null }) {
  const { t } = useI18n();
  if (!dashboard) return null;
  if (dashboard.urgent.length === 0) return <p className="summary-muted">{t('Срочного нет.')}</p>;
  return (
    <ul className="summary-tasks">
      {dashboard.urgent.map((task) => {
        const due = task.due_at ? formatShortDate(task.due_at) : task.due_text;
        return (
          <li key={task.id}>
            <Link to="/board" className={`summary-task${task.overdue ? ' is-overdue' : ''}`}>
              <Icon
                name={task.overdue ? 'alert' : 'tasks'}
                size={15}
                className="summary-task-icon"
              />
              <span className="summary-task-title">{task.title}</span>
              {due ? (
                <span className={`badge${task.overdue ? ' badge-danger' : ''}`}>{due}</span>
              ) : null}
            </Link>
          </li>
        );
      })}
    </ul>
  );
}
