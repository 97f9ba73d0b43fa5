import type { IconName } from './Icon';

export interface StatusBadge {
  label: string;
  /** The badge style: plain, or one of the shared badge colours. */
  tone: 'plain' | 'accent' | 'success' | 'danger';
  icon: IconName;
  spinning: boolean;
}

const BADGES: Record<string, StatusBadge> = {
  queued: { label: 'В очереди', tone: 'plain', icon: 'clock', spinning: false },
  running: { label: 'Выполняется', tone: 'accent', icon: 'loader', spinning: true },
  done: { label: 'Готово', tone: 'success', icon: 'check', spinning: false },
  failed: { label: 'Ошибка', tone: 'danger', icon: 'alert', spinning: false },
  paused: { label: 'Приостановлено', tone: 'plain', icon: 'clock', spinning: false },
};

/** The badge of a run's status; a status the page does not know shows as it came, plainly. */
export function statusBadge(status: string): StatusBadge {
  return Object.hasOwn(BADGES, status)
    ? BADGES[status]
    : { label: status || '—', tone: 'plain', icon: 'clock', spinning: false };
}
