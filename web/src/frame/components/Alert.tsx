import type { ReactNode } from 'react';
import { Icon, type IconName } from './Icon';
import './Alert.css';

export type AlertKind = 'error' | 'success' | 'warning';

const icons: Record<AlertKind, IconName> = { error: 'alert', success: 'check', warning: 'bell' };

export interface AlertProps {
  kind?: AlertKind;
  children: ReactNode;
  className?: string;
}

/** The inline message every page reports errors and results with; there are no toasts. */
export function Alert({ kind = 'error', children, className }: AlertProps) {
  return (
    <div
      className={`alert alert-${kind}${className ? ` ${className}` : ''}`}
      role={kind === 'error' ? 'alert' : 'status'}
    >
      <Icon name={icons[kind]} size={16} className="alert-icon" />
      <div className="alert-body">{children}</div>
    </div>
  );
}
