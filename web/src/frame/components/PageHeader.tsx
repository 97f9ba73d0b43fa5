import type { ReactNode } from 'react';
import './PageHeader.css';

export interface PageHeaderProps {
  title: ReactNode;
  subtitle?: ReactNode;
  actions?: ReactNode;
  leading?: ReactNode;
}

/** The top bar of a page: an optional leading control, the title block and the actions. */
export function PageHeader({ title, subtitle, actions, leading }: PageHeaderProps) {
  return (
    <header className="page-header">
      {leading ? <div className="page-header-leading">{leading}</div> : null}
      <div className="page-header-titles">
        <h1 className="page-header-title">{title}</h1>
        {subtitle ? <div className="page-header-subtitle">{subtitle}</div> : null}
      </div>
      {actions ? <div className="page-header-actions">{actions}</div> : null}
    </header>
  );
}
