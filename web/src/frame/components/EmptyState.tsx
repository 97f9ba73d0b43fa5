import type { ReactNode } from 'react';
import { useI18n } from '@/i18n/useI18n';
import { Icon, type IconName } from './Icon';
import './EmptyState.css';

export interface EmptyStateProps {
  icon?: IconName;
  title: string;
  text?: string;
  action?: ReactNode;
}

export function EmptyState({ icon = 'inbox', title, text, action }: EmptyStateProps) {
  const { t } = useI18n();
  return (
    <div className="empty-state">
      <div className="empty-state-icon">
        <Icon name={icon} size={22} />
      </div>
      <div className="empty-state-title">{t(title)}</div>
      {text ? <p className="empty-state-text">{t(text)}</p> : null}
      {action ? <div className="empty-state-action">{action}</div> : null}
    </div>
  );
}
