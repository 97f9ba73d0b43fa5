import type { ChatSession } from '@/api/resources/chat';
import { useI18n } from '@/i18n/useI18n';
import { Alert } from '@/frame/components/Alert';
import { Icon } from '@/frame/components/Icon';
import { formatShortDate } from '@/frame/format/dates';

// The server's own titles of a session that has no question yet.
const NEW_TITLES = new Set(['Новый чат', 'Новый запрос']);

/** A session's title as shown: the server's default titles are translated, others not. */
export function sessionTitle(
  title: string | undefined,
  newLabel: string,
  t: (text: string) => string,
) {
  if (!title) return t(newLabel);
  return NEW_TITLES.has(title) ? t(title) : title;
}

export interface SessionRailProps {
  sessions: ChatSession[];
  error: string | null;
  openId: string | null;
  newLabel: string;
  onNew: () => void;
  onOpen: (id: string) => void;
  onDelete: (id: string) => void;
}

/** The mode's sessions, newest first, with "new" at the top. */
export function SessionRail({
  sessions,
  error,
  openId,
  newLabel,
  onNew,
  onOpen,
  onDelete,
}: SessionRailProps) {
  const { t } = useI18n();
  return (
    <aside className="session-rail" aria-label={t(newLabel)}>
      <button type="button" className="btn btn-primary session-new" onClick={onNew}>
        <Icon name="plus" size={15} />
        {t(newLabel)}
      </button>
      {error ? <Alert>{error}</Alert> : null}
      <ul className="session-list">
        {sessions.map((session) => (
          <li key={session.id} className={`session-item${session.id === openId ? ' is-open' : ''}`}>
            <button
              type="button"
              className="session-open"
              aria-current={session.id === openId ? 'true' : undefined}
              onClick={() => onOpen(session.id)}
            >
              <span className="session-title">
                {!session.title
                  ? t(newLabel)
                  : NEW_TITLES.has(session.title)
                    ? t(session.title)
                    : session.title}
              </span>
              <span className="session-date">{formatShortDate(session.updated_at)}</span>
            </button>
            <button
              type="button"
              className="btn btn-ghost btn-icon session-delete"
              title={t('Удалить')}
              aria-label={`${t('Удалить')} ${session.title}`}
              onClick={() => onDelete(session.id)}
            >
              <Icon name="trash" size={14} />
            </button>
          </li>
        ))}
      </ul>
    </aside>
  );
}
