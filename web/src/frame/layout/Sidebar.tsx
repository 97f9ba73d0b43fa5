import { useRef } from 'react';
import { NavLink } from 'react-router-dom';
import { useMoreBelow } from '@/hooks/useMoreBelow';
import { useI18n } from '@/i18n/useI18n';
import { BrandMark } from '../components/BrandMark';
import { Icon } from '../components/Icon';
import { JobProgress, jobPercent } from '../components/JobProgress';
import { jobTypeLabel, pausedWhileOffline } from './jobLabels';
import type { NavEntry } from './navigation';
import { RemindersWidget } from './RemindersWidget';
import { LanguageToggle, ThemeToggle } from './Toggles';
import type { Job } from '@/api/resources/jobs';
import './Sidebar.css';

export interface SidebarProps {
  entries: NavEntry[];
  unread: number;
  jobs: Job[];
  /** The server does not answer: job cards stand still. */
  offline: boolean;
  onSignOut: () => void;
}

/** The share done, where the server counts it. */
function JobValue({ job }: { job: Job }) {
  const percent = jobPercent(job);
  return percent === null ? null : <span className="sidebar-job-value">{`${percent} %`}</span>;
}

export function Sidebar({ entries, unread, jobs, offline, onSignOut }: SidebarProps) {
  const { t } = useI18n();
  const widgets = useRef<HTMLDivElement>(null);
  const moreBelow = useMoreBelow(widgets);
  return (
    <aside className="sidebar">
      <div className="sidebar-brand" data-drag-region>
        <BrandMark size={32} radius={10} />
        <div className="sidebar-brand-text">
          <span className="sidebar-brand-name">Morvessa</span>
          <span className="sidebar-brand-line">Private by design</span>
        </div>
      </div>
      <nav className="sidebar-nav" aria-label={t('Разделы')}>
        {entries.map((entry) => (
          <NavLink
            key={entry.path}
            to={entry.path}
            end={entry.path === '/'}
            className={({ isActive }) => `sidebar-link${isActive ? ' is-active' : ''}`}
          >
            <Icon name={entry.icon} size={17} />
            <span className="sidebar-link-label">{t(entry.label)}</span>
            {entry.path === '/mail' && unread > 0 ? (
              <span className="sidebar-count" title={t('Непрочитанных писем на почтовом сервере')}>
                {unread > 999 ? '999+' : unread}
              </span>
            ) : null}
          </NavLink>
        ))}
      </nav>
      <div className="sidebar-footer">
        <div ref={widgets} className={`sidebar-widgets${moreBelow ? ' has-more' : ''}`}>
          <RemindersWidget />
          {jobs.map((job) => (
            <div key={job.id} className={`sidebar-job${offline ? ' is-paused' : ''}`}>
              <div className="sidebar-job-head">
                {offline ? <Icon name="clock" size={13} /> : null}
                <span className="sidebar-job-type">{t(jobTypeLabel(job.type))}</span>
                {offline ? null : <JobValue job={job} />}
              </div>
              <JobProgress job={pausedWhileOffline(job, offline)} />
              {offline ? (
                <div className="sidebar-job-message">{t('Пауза: нет связи с сервером')}</div>
              ) : job.message ? (
                <div className="sidebar-job-message">{job.message}</div>
              ) : job.status === 'queued' ? (
                <div className="sidebar-job-message">{t('В очереди')}</div>
              ) : null}
            </div>
          ))}
        </div>
        <div className="sidebar-controls">
          <LanguageToggle />
          <ThemeToggle />
          <button
            type="button"
            className="btn btn-ghost btn-icon sidebar-logout"
            title={t('Выйти')}
            aria-label={t('Выйти')}
            onClick={onSignOut}
          >
            <Icon name="logout" size={16} />
          </button>
        </div>
      </div>
    </aside>
  );
}
