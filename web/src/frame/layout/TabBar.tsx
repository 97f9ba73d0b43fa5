import { useEffect, useRef, useState } from 'react';
import { NavLink, useLocation } from 'react-router-dom';
import { useI18n } from '@/i18n/useI18n';
import { Icon } from '../components/Icon';
import { JobProgress } from '../components/JobProgress';
import { jobTypeLabel, pausedWhileOffline } from './jobLabels';
import { entryForPath, TAB_PATHS, type NavEntry } from './navigation';
import { LanguageToggle, ThemeToggle } from './Toggles';
import type { Job } from '@/api/resources/jobs';
import './TabBar.css';

export interface TabBarProps {
  entries: NavEntry[];
  unread: number;
  jobs: Job[];
  offline: boolean;
  onSignOut: () => void;
}

/** The phone's bottom navigation: four fixed tabs and "Ещё" for the rest. */
export function TabBar({ entries, unread, jobs, offline, onSignOut }: TabBarProps) {
  const { t } = useI18n();
  const { pathname } = useLocation();
  const [sheetOpen, setSheetOpen] = useState(false);
  const moreButton = useRef<HTMLButtonElement>(null);
  const sheet = useRef<HTMLDivElement>(null);
  const tabs = TAB_PATHS.flatMap((path) => entries.filter((entry) => entry.path === path));
  const rest = entries.filter((entry) => !TAB_PATHS.includes(entry.path));
  const current = entryForPath(pathname, entries);
  const inSheet = current !== undefined && rest.includes(current);
  const firstJob = jobs[0];

  // The sheet takes focus when it opens, so Escape reaches it and a screen reader enters it.
  useEffect(() => {
    if (sheetOpen) sheet.current?.focus();
  }, [sheetOpen]);
  const dismissSheet = () => {
    setSheetOpen(false);
    moreButton.current?.focus();
  };

  return (
    <>
      {firstJob ? (
        <div className="tabbar-job">
          <span className="tabbar-job-type">{t(jobTypeLabel(firstJob.type))}</span>
          <JobProgress job={pausedWhileOffline(firstJob, offline)} />
        </div>
      ) : null}
      <nav className="tabbar" aria-label={t('Разделы')}>
        {tabs.map((entry) => (
          <NavLink
            key={entry.path}
            to={entry.path}
            end={entry.path === '/'}
            className={({ isActive }) => `tabbar-item${isActive ? ' is-active' : ''}`}
            onClick={() => setSheetOpen(false)}
          >
            <span className="tabbar-icon">
              <Icon name={entry.icon} size={19} />
              {entry.path === '/mail' && unread > 0 ? (
                <span className="tabbar-dot" title={t('Непрочитанных писем на почтовом сервере')} />
              ) : null}
            </span>
            <span className="tabbar-label">{t(entry.label)}</span>
          </NavLink>
        ))}
        <button
          ref={moreButton}
          type="button"
          className={`tabbar-item${inSheet || sheetOpen ? ' is-active' : ''}`}
          aria-expanded={sheetOpen}
          onClick={() => setSheetOpen((open) => !open)}
        >
          <span className="tabbar-icon">
            <Icon name="grip" size={19} />
          </span>
          <span className="tabbar-label">{t('Ещё')}</span>
        </button>
      </nav>
      {sheetOpen ? (
        <div className="sheet-backdrop" onClick={dismissSheet}>
          <div
            ref={sheet}
            className="sheet"
            role="dialog"
            aria-modal="true"
            aria-label={t('Ещё')}
            tabIndex={-1}
            onClick={(event) => event.stopPropagation()}
            onKeyDown={(event) => {
              if (event.key === 'Escape') dismissSheet();
            }}
          >
            <span className="sheet-handle" aria-hidden="true" />
            <div className="sheet-links">
              {rest.map((entry) => (
                <NavLink
                  key={entry.path}
                  to={entry.path}
                  className={({ isActive }) => `sheet-link${isActive ? ' is-active' : ''}`}
                  onClick={() => setSheetOpen(false)}
                >
                  <Icon name={entry.icon} size={18} />
                  <span>{t(entry.label)}</span>
                </NavLink>
              ))}
            </div>
            <div className="sheet-controls">
              <LanguageToggle />
              <ThemeToggle />
            </div>
            <button
              type="button"
              className="btn btn-ghost sheet-logout"
              onClick={() => {
                setSheetOpen(false);
                onSignOut();
              }}
            >
              <Icon name="logout" size={16} />
              {t('Выйти')}
            </button>
          </div>
        </div>
      ) : null}
    </>
  );
}
