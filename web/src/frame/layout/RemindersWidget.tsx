import { useState } from 'react';
import { useNavigate } from 'react-router-dom';
import {
  dismissReminder,
  fetchReminders,
  snoozeReminder,
  type Reminder,
} from '@/api/resources/tasks';
import { useI18n } from '@/i18n/useI18n';
import { Icon } from '../components/Icon';
import { isDue, orderReminders, reminderWhen } from './reminders';
import { useInterval } from '@/hooks/useInterval';
import { useLatestRequest } from '@/hooks/useLatestRequest';
import './RemindersWidget.css';

const REFRESH_MS = 60_000;
const SHOWN = 3;

/** The sidebar's reminders: the three most pressing, with snooze and dismiss. */
export function RemindersWidget() {
  const { t } = useI18n();
  const navigate = useNavigate();
  const [items, setItems] = useState<Reminder[]>([]);
  const begin = useLatestRequest();

  const load = () => {
    const isLatest = begin();
    fetchReminders()
      .then((answer) => {
        if (isLatest()) setItems(answer);
      })
      .catch(() => {
        if (isLatest()) setItems([]);
      });
  };
  useInterval(load, REFRESH_MS);

  const act = (item: Reminder, action: 'snooze' | 'dismiss') => {
    // The item leaves at once; the reload afterwards shows what the server really kept. A
    // load already on its way was asked before the change and is not let through.
    begin();
    setItems((list) => list.filter((other) => other.id !== item.id));
    const change = action === 'snooze' ? snoozeReminder(item.id, 30) : dismissReminder(item.id);
    change.catch(() => {}).finally(load);
  };

  if (items.length === 0) return null;
  const now = new Date();
  const ordered = orderReminders(items, now);
  const shown = ordered.slice(0, SHOWN);
  const more = ordered.length - shown.length;

  return (
    <section className="reminders" aria-label={t('Напоминания')}>
      <div className="reminders-head">
        <Icon name="bell" size={13} />
        <span>{t('Напоминания')}</span>
        {more > 0 ? (
          <span className="reminders-more">
            · {t('ещё')} {more}
          </span>
        ) : null}
      </div>
      <ul className="reminders-list">
        {shown.map((item) => {
          const due = isDue(item, now);
          return (
            <li key={item.id} className={`reminder${due ? ' is-due' : ''}`}>
              <button
                type="button"
                className="reminder-open"
                title={t('Открыть задачки')}
                onClick={() => navigate('/board')}
              >
                <span className="reminder-title">{item.title}</span>
                <span className="reminder-when">{reminderWhen(item, t, now)}</span>
              </button>
              <span className="reminder-actions">
                {due ? (
                  <button
                    type="button"
                    className="reminder-action"
                    title={t('Отложить на 30 минут')}
                    aria-label={t('Отложить на 30 минут')}
                    onClick={() => act(item, 'snooze')}
                  >
                    <Icon name="clock" size={13} />
                  </button>
                ) : null}
                <button
                  type="button"
                  className="reminder-action"
                  title={t('Снять напоминание')}
                  aria-label={t('Снять напоминание')}
                  onClick={() => act(item, 'dismiss')}
                >
                  <Icon name="check" size={13} />
                </button>
              </span>
            </li>
          );
        })}
      </ul>
    </section>
  );
}
