import { useI18n } from '@/i18n/useI18n';
import { formatTime } from '@/frame/format/dates';
import { isRunning, remainingEvents, type Dashboard, type DashboardEvent } from './dashboard';

function EventRow({ item, now }: { item: DashboardEvent; now: Date }) {
  const { t } = useI18n();
  const running = isRunning(item, now);
  return (
    <li className={`summary-event${running ? ' is-running' : ''}`}>
      <span className="summary-event-time">
        {item.all_day ? t('весь день') : formatTime(item.start)}
      </span>
      <span className="summary-event-body">
        <span className="summary-event-summary">{item.summary}</span>
        {running ? <span className="badge badge-accent">{t('сейчас')}</span> : null}
        {item.location ? <span className="summary-event-place"> · {item.location}</span> : null}
        {item.overlap !== null ? (
          <span className="badge badge-warning">{t('наложение')}</span>
        ) : null}
      </span>
    </li>
  );
}

export function DayPlan({ dashboard, now }: { dashboard: Dashboard | null; now: Date }) {
  const { t } = useI18n();
  if (!dashboard) return null;
  const events = remainingEvents(dashboard.events, now);
  const main = events.filter((item) => !item.optional);
  const optional = events.filter((item) => item.optional);
  const key = (item: DashboardEvent, index: number) => `${item.uid}|${item.start}|${index}`;
  return (
    <>
      {main.length > 0 ? (
        <ul className="summary-events">
          {main.map((item, index) => (
            <EventRow key={key(item, index)} item={item} now={now} />
          ))}
        </ul>
      ) : null}
      {dashboard.calendarError ? (
        <p className="summary-muted">{dashboard.calendarError}</p>
      ) : main.length === 0 ? (
        <p className="summary-muted">{t('Встреч на сегодня больше нет.')}</p>
      ) : null}
      {optional.length > 0 ? (
        <div className="summary-optional">
          <div className="summary-optional-head">
            {t('Второй план')} · {optional.length}
          </div>
          <ul className="summary-events">
            {optional.map((item, index) => (
              <EventRow key={key(item, index)} item={item} now={now} />
            ))}
          </ul>
        </div>
      ) : null}
    </>
  );
}
