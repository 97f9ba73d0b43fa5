import { useState } from 'react';
import { useI18n } from '@/i18n/useI18n';
import { Icon } from '@/frame/components/Icon';
import { formatTime } from '@/frame/format/dates';
import type { PlannedEvent as CalendarEvent, PrefChange } from './plannedEvents';
import { NoteEditor } from './NoteEditor';

export const ANSWERS: Record<string, string> = {
  ACCEPTED: 'идёт',
  DECLINED: 'отказался',
  TENTATIVE: 'под вопросом',
  'NEEDS-ACTION': 'не ответил',
};

const SHOWN_ATTENDEES = 3;

interface Props {
  event: CalendarEvent;
  running: boolean;
  busy: boolean;
  pending: boolean;
  onSave: (event: CalendarEvent, change: PrefChange) => Promise<boolean>;
  onDelete: (event: CalendarEvent) => void;
}

/** One meeting of the day plan, with its note and its actions. */
export function EventCard({ event, running, busy, pending, onSave, onDelete }: Props) {
  const { t } = useI18n();
  const [editing, setEditing] = useState(false);
  const [people, setPeople] = useState(false);
  const attendees = event.attendees;
  const extra = attendees.length - SHOWN_ATTENDEES;
  const classes = ['event-card'];
  if (running) classes.push('is-now');
  if (event.optional) classes.push('is-optional');

  return (
    <article className={classes.join(' ')} aria-label={event.summary}>
      <div className="event-card-time">
        {event.all_day ? (
          t('весь день')
        ) : (
          <>
            <span>{formatTime(event.startMs)}</span>
            {event.hasEnd ? <span className="muted">{formatTime(event.endMs)}</span> : null}
          </>
        )}
      </div>
      <div className="event-card-body">
        <h3 className="event-card-summary">
          {event.summary || t('Без названия')}
          {running ? <span className="badge badge-accent">{t('сейчас')}</span> : null}
          {pending ? <span className="badge badge-warning">{t('ждёт связи')}</span> : null}
        </h3>
        {event.organizer ? (
          <p className="event-card-organizer">
            {t('Инициатор:')} {event.organizer}
          </p>
        ) : null}
        {event.location || attendees.length > 0 ? (
          <div className="event-card-chips">
            {event.location ? (
              <span className="badge">
                <Icon name="place" size={12} /> {event.location}
              </span>
            ) : null}
            {attendees.slice(0, SHOWN_ATTENDEES).map((person, i) => (
              <span key={i} className="badge">
                <Icon name="user" size={12} /> {person.name ?? '—'}
              </span>
            ))}
            {extra > 0 && !people ? (
              <button
                type="button"
                className="badge event-card-more"
                onClick={() => setPeople(true)}
              >
                {t('ещё')} {extra}
              </button>
            ) : null}
          </div>
        ) : null}
        {people ? (
          <div className="event-card-people">
            <div className="event-card-people-head">
              {t('Участники')} · {attendees.length}
              <button type="button" className="btn btn-ghost" onClick={() => setPeople(false)}>
                {t('свернуть')}
              </button>
            </div>
            <ul>
              {attendees.map((person, i) => {
                const answer = ANSWERS[(person.status ?? '').toUpperCase()];
                return (
                  <li key={i}>
                    <span>{person.name ?? '—'}</span>
                    {answer ? <span className="muted">{t(answer)}</span> : null}
                  </li>
                );
              })}
            </ul>
          </div>
        ) : null}
        {editing ? (
          <NoteEditor
            initial={event.note ?? ''}
            busy={busy}
            onSave={(note) => onSave(event, { note })}
            onCancel={() => setEditing(false)}
          />
        ) : event.note ? (
          <button
            type="button"
            className="event-card-note"
            title={t('Изменить заметку')}
            disabled={busy || !event.uid}
            onClick={() => setEditing(true)}
          >
            <Icon name="edit" size={12} /> {event.note}
          </button>
        ) : null}
        <div className="event-card-actions">
          {event.uid && !event.note && !editing ? (
            <button
              type="button"
              className="btn btn-ghost"
              disabled={busy}
              onClick={() => setEditing(true)}
            >
              <Icon name="edit" /> {t('Заметка')}
            </button>
          ) : null}
          {event.uid ? (
            <button
              type="button"
              className="btn btn-ghost"
              disabled={busy}
              onClick={() => void onSave(event, { optional: !event.optional })}
            >
              {event.optional ? t('В план') : t('Во вспомогательные')}
            </button>
          ) : null}
          {event.href ? (
            <button
              type="button"
              className="btn btn-ghost"
              title={t('Удалить встречу из календаря')}
              disabled={busy}
              onClick={() => onDelete(event)}
            >
              <Icon name="trash" /> {t('Удалить')}
            </button>
          ) : null}
        </div>
      </div>
    </article>
  );
}
