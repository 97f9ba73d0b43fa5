import { useI18n } from '@/i18n/useI18n';
import { formatTime } from '@/frame/format/dates';
import { localDate } from '@/lib/localDate';
import type { PlannedEvent as CalendarEvent } from './plannedEvents';
import { addDays, eventKey, eventsOfDay, isRunning, weekColumn } from './plan';

interface Props {
  monday: Date;
  events: CalendarEvent[];
  now: number;
  onOpenDay: (day: Date) => void;
}

// The week's translation is passed down so that each of many rows does not subscribe itself.
function Row({
  event,
  now,
  t,
}: {
  event: CalendarEvent;
  now: number;
  t: (text: string) => string;
}) {
  const people = event.attendees.length;
  const place = [event.location, people > 0 ? `${people} ${t('чел.')}` : null]
    .filter(Boolean)
    .join(' · ');
  return (
    <li className={isRunning(event, now) ? 'week-event is-now' : 'week-event'}>
      <div className="week-event-line">
        <span className="week-event-time">
          {event.all_day ? t('весь день') : formatTime(event.startMs)}
        </span>
        {event.overlap !== null ? (
          <span className="week-event-overlap" title={t('Наложение')}>
            ·
          </span>
        ) : null}
        <span className="week-event-summary">{event.summary || t('Без названия')}</span>
      </div>
      {event.note ? <div className="week-event-note">{event.note}</div> : null}
      {place ? <div className="week-event-place">{place}</div> : null}
    </li>
  );
}

/** Seven columns from Monday: main meetings with their breaks, then the secondary ones. */
export function WeekView({ monday, events, now, onOpenDay }: Props) {
  const { t, locale } = useI18n();
  const today = localDate(new Date(now));
  const weekday = new Intl.DateTimeFormat(locale, { weekday: 'short' });
  return (
    <div className="week-view">
      {Array.from({ length: 7 }, (_, i) => {
        const day = addDays(monday, i);
        const key = localDate(day);
        const own = eventsOfDay(events, key);
        const items = weekColumn(own, t);
        const secondary = own.filter((event) => event.optional);
        return (
          <section
            key={key}
            className={key === today ? 'week-day is-today' : 'week-day'}
            aria-label={`${weekday.format(day)} ${day.getDate()}`}
          >
            <button
              type="button"
              className="week-day-head"
              aria-current={key === today ? 'date' : undefined}
              onClick={() => onOpenDay(day)}
            >
              <span>{weekday.format(day)}</span>
              <strong>{day.getDate()}</strong>
            </button>
            <ul className="week-day-events">
              {items.map((item) =>
                item.kind === 'break' ? (
                  <li key={item.key} className="week-break">
                    {item.text}
                  </li>
                ) : (
                  <Row key={item.key} event={item.event} now={now} t={t} />
                ),
              )}
            </ul>
            {secondary.length > 0 ? (
              <>
                <div className="week-secondary-head">{t('вспомогательные')}</div>
                <ul className="week-day-events is-secondary">
                  {secondary.map((event) => (
                    <Row key={eventKey(event)} event={event} now={now} t={t} />
                  ))}
                </ul>
              </>
            ) : null}
          </section>
        );
      })}
    </div>
  );
}
