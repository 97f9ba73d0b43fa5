import { useCallback, useMemo, useState } from 'react';
import { Link } from 'react-router-dom';
import { useI18n } from '@/i18n/useI18n';
import { Alert } from '@/frame/components/Alert';
import { PageHeader } from '@/frame/components/PageHeader';
import { SkeletonDayEvents } from '@/frame/components/Skeleton';
import { useConfirm } from '@/frame/components/useConfirm';
import { formatDayHeading, formatTime } from '@/frame/format/dates';
import { localDate, mondayOf } from '@/lib/localDate';
import { useInterval } from '@/hooks/useInterval';
import type { PlannedEvent as CalendarEvent } from './plannedEvents';
import { DayView } from './DayView';
import { addDays, eventsOfDay } from './plan';
import { useCalendar } from './useCalendar';
import { WeekView } from './WeekView';
import './CalendarPage.css';

type View = 'day' | 'week';

const CLOCK_MS = 30_000;

export default function CalendarPage() {
  const { t, locale } = useI18n();
  const confirm = useConfirm();
  const [view, setView] = useState<View>('day');
  const [day, setDay] = useState(() => addDays(new Date(), 0));
  const [now, setNow] = useState(() => Date.now());
  useInterval(() => setNow(Date.now()), CLOCK_MS);

  const first = view === 'day' ? day : mondayOf(day);
  const days = view === 'day' ? 1 : 7;
  const calendar = useCalendar(localDate(first), days);
  const answer = calendar.loading ? null : calendar.answer;
  const isToday = localDate(day) === localDate(new Date(now));
  const longDay = useMemo(
    () => new Intl.DateTimeFormat(locale, { day: 'numeric', month: 'long' }),
    [locale],
  );

  const heading =
    view === 'day'
      ? `${formatDayHeading(day)} · ${t('план на день')}`
      : `${longDay.format(first)} — ${longDay.format(addDays(first, 6))}`;

  const { remove } = calendar;
  const onDelete = useCallback(
    (event: CalendarEvent) => {
      const when = `${event.summary} · ${longDay.format(new Date(event.startMs))}, ${formatTime(event.startMs)}`;
      void confirm(
        event.recurring
          ? {
              title: t('Удалить повторяющуюся встречу?'),
              text: when,
              confirmLabel: t('Только этот раз'),
              altLabel: t('Всю серию'),
              cancelLabel: t('Отмена'),
              danger: true,
            }
          : {
              title: t('Удалить встречу?'),
              text: when,
              confirmLabel: t('Удалить'),
              cancelLabel: t('Отмена'),
              danger: true,
            },
      ).then((choice) => {
        if (choice === 'no') return;
        void remove(event, choice === 'alt');
      });
    },
    [confirm, remove, t, longDay],
  );

  const shownEvents = answer?.events ?? [];
  return (
    <div className="calendar-page">
      <PageHeader
        title={t('Календарь')}
        subtitle={view === 'day' && isToday ? t('сегодня') : undefined}
        actions={
          <div className="calendar-controls">
            <div className="calendar-switch" role="group" aria-label={t('Вид календаря')}>
              {(['day', 'week'] as const).map((option) => (
                <button
                  key={option}
                  type="button"
                  className={view === option ? 'btn btn-secondary is-on' : 'btn btn-ghost'}
                  aria-pressed={view === option}
                  onClick={() => setView(option)}
                >
                  {option === 'day' ? t('День') : t('Неделя')}
                </button>
              ))}
            </div>
            <button
              type="button"
              className="btn btn-ghost"
              onClick={() => setDay((d) => addDays(d, -days))}
            >
              {t('Назад')}
            </button>
            <button type="button" className="btn btn-ghost" onClick={() => setDay(new Date())}>
              {t('Сегодня')}
            </button>
            <button
              type="button"
              className="btn btn-ghost"
              onClick={() => setDay((d) => addDays(d, days))}
            >
              {t('Вперёд')}
            </button>
          </div>
        }
      />
      <h2 className="calendar-heading">{heading}</h2>
      {answer && !answer.ok ? (
        <Alert kind="error">
          {t(answer.error ?? 'Календарь недоступен')} ·{' '}
          <Link to="/settings">{t('настроить календарь')}</Link>
        </Alert>
      ) : null}
      {answer?.ok && answer.error ? <Alert kind="error">{t(answer.error)}</Alert> : null}
      {calendar.writeError ? <Alert kind="error">{t(calendar.writeError)}</Alert> : null}
      {answer && answer.unreadable > 0 ? (
        <Alert kind="warning">
          {t('Часть встреч пришла в неожиданном виде и не показана:')} {answer.unreadable}
        </Alert>
      ) : null}
      {calendar.loading ? (
        <SkeletonDayEvents />
      ) : view === 'day' ? (
        <DayView
          events={eventsOfDay(shownEvents, localDate(day))}
          now={now}
          busy={calendar.busy}
          pending={calendar.pending}
          onSave={calendar.save}
          onDelete={onDelete}
        />
      ) : (
        <WeekView
          monday={first}
          events={shownEvents}
          now={now}
          onOpenDay={(picked) => {
            setDay(picked);
            setView('day');
          }}
        />
      )}
    </div>
  );
}
