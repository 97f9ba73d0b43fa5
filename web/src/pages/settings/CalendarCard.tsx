import { useEffect, useState, type FormEvent } from 'react';
import { Alert } from '@/frame/components/Alert';
import { useI18n } from '../../i18n/useI18n';
import {
  fetchCalendarConnection,
  saveCalendarConnection,
  testCalendarConnection,
  type CalendarConnection,
  type CalendarTest,
} from '@/api/resources/calendar';
import { presetFor, PRESETS } from './calendarPresets';
import { errorMessage } from '@/lib/errorMessage';
import { BusyLabel, SettingsCard } from './SettingsCard';

const OTHER = 'other';

export function CalendarCard({ onError }: { onError: (text: string | null) => void }) {
  const { t } = useI18n();
  const [connection, setConnection] = useState<CalendarConnection | null>(null);
  const [password, setPassword] = useState('');
  const [test, setTest] = useState<CalendarTest | null>(null);
  const [saved, setSaved] = useState(false);
  const [running, setRunning] = useState<'save' | 'test' | null>(null);

  useEffect(() => {
    let alive = true;
    fetchCalendarConnection()
      .then((answer) => {
        if (alive) setConnection(answer);
      })
      .catch(() => {
        // Without a readable connection the card stays hidden.
      });
    return () => {
      alive = false;
    };
  }, []);

  if (!connection) return null;

  const preset = presetFor(connection.url);
  const set = (change: Partial<CalendarConnection>) => {
    setSaved(false);
    setConnection((current) => (current ? { ...current, ...change } : current));
  };

  const save = async (event: FormEvent) => {
    event.preventDefault();
    setRunning('save');
    setSaved(false);
    onError(null);
    try {
      setConnection(await saveCalendarConnection(connection, password === '' ? null : password));
      setPassword('');
      setSaved(true);
    } catch (failure) {
      onError(errorMessage(failure));
    }
    setRunning(null);
  };

  const check = async () => {
    setRunning('test');
    setTest(null);
    onError(null);
    try {
      setTest(await testCalendarConnection());
    } catch (failure) {
      onError(errorMessage(failure));
    }
    setRunning(null);
  };

  const calendars = test?.ok ? test.calendars : [];
  const passwordHint = connection.has_password ? 'задан — пусто = не менять' : preset?.hint;

  return (
    <SettingsCard
      title="Календарь"
      subtitle="Любой календарь по CalDAV. Нужен пароль приложения — основной пароль от учётной записи, как правило, не подойдёт"
    >
      <form className="settings-form" onSubmit={(event) => void save(event)}>
        <div className="settings-grid">
          <label className="field">
            <span className="field-label">{t('Сервис')}</span>
            <select
              className="input"
              value={preset?.id ?? OTHER}
              onChange={(event) => {
                const chosen = PRESETS.find((p) => p.id === event.target.value);
                if (chosen) set({ url: chosen.url });
              }}
            >
              {PRESETS.map((p) => (
                <option key={p.id} value={p.id}>
                  {t(p.name)}
                </option>
              ))}
              <option value={OTHER}>{t('Другая — ввести адрес')}</option>
            </select>
          </label>
          <label className="field">
            <span className="field-label">
              {t('Адрес CalDAV')}
              {preset ? (
                <span className="settings-hint">
                  {' '}
                  · {t('подставлен для')} {t(preset.name)}
                </span>
              ) : null}
            </span>
            <input
              className="input"
              name="caldav_url"
              type="url"
              required
              placeholder="https://caldav.example.com"
              value={connection.url}
              onChange={(event) => set({ url: event.target.value })}
            />
          </label>
          <label className="field">
            <span className="field-label">{t('Логин')}</span>
            <input
              className="input"
              name="caldav_username"
              autoComplete="off"
              placeholder={t('адрес почты')}
              value={connection.username}
              onChange={(event) => set({ username: event.target.value })}
            />
          </label>
          <label className="field">
            <span className="field-label">
              {t('Пароль приложения')}
              {passwordHint ? <span className="settings-hint"> · {t(passwordHint)}</span> : null}
            </span>
            <input
              className="input"
              name="caldav_password"
              type="password"
              autoComplete="new-password"
              value={password}
              onChange={(event) => {
                setSaved(false);
                setPassword(event.target.value);
              }}
            />
          </label>
          <label className="field">
            <span className="field-label">{t('Календарь')}</span>
            {calendars.length > 0 ? (
              <select
                className="input"
                name="caldav_path"
                value={connection.path}
                onChange={(event) => set({ path: event.target.value })}
              >
                <option value="">{t('— выберите календарь —')}</option>
                {calendars.map((calendar) => (
                  <option key={calendar.path} value={calendar.path}>
                    {calendar.name}
                  </option>
                ))}
              </select>
            ) : (
              <input
                className="input"
                name="caldav_path"
                placeholder={t('проверьте подключение, чтобы выбрать из списка')}
                value={connection.path}
                onChange={(event) => set({ path: event.target.value })}
              />
            )}
          </label>
        </div>
        {saved ? <Alert kind="success">{t('Календарь сохранён')}</Alert> : null}
        {test ? (
          test.ok ? (
            <Alert kind="success">
              {t('Подключение есть. Календарей найдено:')} {test.calendars.length}.{' '}
              {t('Выберите нужный и сохраните.')}
            </Alert>
          ) : (
            <Alert kind="error">{test.error ? t(test.error) : t('Подключения нет')}</Alert>
          )
        ) : null}
        <div className="settings-actions">
          <button type="submit" className="btn btn-primary" disabled={running !== null}>
            <BusyLabel running={running === 'save'} idle="Сохранить" />
          </button>
          <button
            type="button"
            className="btn btn-secondary"
            disabled={running !== null}
            onClick={() => void check()}
          >
            <BusyLabel running={running === 'test'} idle="Проверить подключение" />
          </button>
        </div>
      </form>
    </SettingsCard>
  );
}
