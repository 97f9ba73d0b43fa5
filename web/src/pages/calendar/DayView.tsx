import { useMemo } from 'react';
import { useI18n } from '@/i18n/useI18n';
import { EmptyState } from '@/frame/components/EmptyState';
import { Icon } from '@/frame/components/Icon';
import type { PlannedEvent as CalendarEvent, PrefChange } from './plannedEvents';
import { EventCard } from './EventCard';
import { dayPlan, eventKey, isRunning } from './plan';

export interface EventActions {
  busy: ReadonlySet<string>;
  pending: ReadonlySet<string>;
  onSave: (event: CalendarEvent, change: PrefChange) => Promise<boolean>;
  onDelete: (event: CalendarEvent) => void;
}

interface Props extends EventActions {
  events: CalendarEvent[];
  now: number;
}

/** The day plan: clashing meetings framed together, breaks between, secondary ones last. */
export function DayView({ events, now, busy, pending, onSave, onDelete }: Props) {
  const { t } = useI18n();
  const plan = useMemo(() => dayPlan(events, t), [events, t]);
  const secondary = events.filter((event) => event.optional);
  if (events.length === 0) return <EmptyState icon="clock" title="Встреч нет" />;

  const card = (event: CalendarEvent) => {
    const key = eventKey(event);
    return (
      <EventCard
        key={key}
        event={event}
        running={isRunning(event, now)}
        busy={busy.has(key)}
        pending={pending.has(key)}
        onSave={onSave}
        onDelete={onDelete}
      />
    );
  };

  return (
    <div className="day-view">
      {plan.map((item) =>
        item.kind === 'break' ? (
          <div key={item.key} className="day-break">
            {item.text}
          </div>
        ) : item.clash ? (
          <section key={item.key} className="day-clash" aria-label={t('Одновременно')}>
            <header className="day-clash-head">
              <Icon name="alert" /> {t('Одновременно')}
            </header>
            {item.events.map(card)}
          </section>
        ) : (
          item.events.map(card)
        ),
      )}
      {secondary.length > 0 ? (
        <section className="day-secondary" aria-label={t('Вспомогательные')}>
          <h3 className="day-secondary-head">
            {t('Вспомогательные')} · {secondary.length}
          </h3>
          {secondary.map(card)}
        </section>
      ) : null}
    </div>
  );
}
