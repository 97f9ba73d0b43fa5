import {
  useState,
  type Dispatch,
  type FormEvent,
  type ReactNode,
  type SetStateAction,
} from 'react';
import { useI18n } from '../../i18n/useI18n';
import {
  accountBody,
  accountForm,
  senderLine,
  SENDER_NAME_MAX,
  SENDER_NAME_PATTERN,
  withFolder,
  withSmtpMode,
  type AccountForm,
} from './accountForm';
import { errorMessage } from '@/lib/errorMessage';
import { BusyLabel, SettingsCard } from './SettingsCard';
import {
  saveAccount,
  testAccount,
  type AccountTest as ConnectionTest,
  type MailAccount as Account,
} from '@/api/resources/settings';
import type { Banners, Busy } from './useSettingsPage';

const STORED = '••••••••••';

export interface AccountCardProps {
  account: Account | null;
  loaded: boolean;
  busy: Busy;
  run: <T>(kind: 'account' | 'account-test', work: () => Promise<T>) => Promise<T | null>;
  onSaved: (account: Account | null) => void;
  setBanners: Dispatch<SetStateAction<Banners>>;
}

function Field({ label, hint, children }: { label: string; hint?: string; children: ReactNode }) {
  const { t } = useI18n();
  return (
    <label className="field">
      <span className="field-label">
        {t(label)}
        {hint ? <span className="settings-hint"> · {t(hint)}</span> : null}
      </span>
      {children}
    </label>
  );
}

export function AccountCard({ account, loaded, busy, run, onSaved, setBanners }: AccountCardProps) {
  const { t } = useI18n();
  const [form, setForm] = useState<AccountForm>(() => accountForm(account));
  const [test, setTest] = useState<ConnectionTest | null>(null);
  const set = <K extends keyof AccountForm>(key: K, value: AccountForm[K]) =>
    setForm((current) => ({ ...current, [key]: value }));

  const save = (event: FormEvent) => {
    event.preventDefault();
    void run('account', async () => {
      setBanners({ success: null, error: null });
      try {
        onSaved(await saveAccount(accountBody(form)));
        setForm((current) => ({ ...current, password: '', smtp_password: '' }));
        setBanners({ success: 'Почтовый аккаунт сохранён', error: null });
      } catch (failure) {
        setBanners({ success: null, error: errorMessage(failure) });
      }
    });
  };

  const check = () =>
    void run('account-test', async () => {
      setBanners((current) => ({ ...current, error: null }));
      setTest(null);
      try {
        setTest(await testAccount());
      } catch (failure) {
        setBanners((current) => ({ ...current, error: errorMessage(failure) }));
      }
    });

  const changeLogin = (value: string) =>
    setForm((current) =>
      account && current.username === account.username
        ? { ...current, username: value, sender_name: '' }
        : { ...current, username: value },
    );

  const hasPassword = account?.has_password === true;
  const disabled = busy !== null;

  return (
    <SettingsCard
      title="Почтовый ящик"
      subtitle="Пароли шифруются и хранятся только в локальной базе"
    >
      <form className="settings-form" onSubmit={save}>
        <fieldset className="settings-fieldset" disabled={!loaded}>
          <div className="settings-grid">
            <Field label="Адрес / логин">
              <input
                className="input"
                name="username"
                required
                autoComplete="username"
                placeholder="name@school.ru"
                value={form.username}
                onChange={(event) => changeLogin(event.target.value)}
              />
            </Field>
            <Field
              label="Пароль"
              hint={
                hasPassword
                  ? 'сохранён — пусто = не менять'
                  : 'для Gmail/Яндекс — пароль приложения'
              }
            >
              <input
                className="input"
                name="password"
                type="password"
                autoComplete="current-password"
                required={!hasPassword}
                placeholder={hasPassword ? STORED : ''}
                value={form.password}
                onChange={(event) => set('password', event.target.value)}
              />
            </Field>
            <Field label="Имя отправителя">
              <input
                className="input"
                name="sender_name"
                maxLength={SENDER_NAME_MAX}
                pattern={SENDER_NAME_PATTERN}
                title={t('Без знаков «<» и «>»')}
                placeholder={t('Имя и фамилия')}
                value={form.sender_name}
                onChange={(event) => set('sender_name', event.target.value)}
              />
              <span className="settings-hint">
                {t('От кого')} · {senderLine(form)}
              </span>
            </Field>
          </div>
          <div className="settings-grid settings-grid-server">
            <Field label="IMAP сервер">
              <input
                className="input"
                name="imap_host"
                required
                placeholder="imap.yandex.ru"
                value={form.imap_host}
                onChange={(event) => set('imap_host', event.target.value)}
              />
            </Field>
            <Field label="Порт">
              <input
                className="input"
                name="imap_port"
                type="number"
                required
                min={1}
                max={65535}
                step={1}
                value={form.imap_port}
                onChange={(event) => set('imap_port', event.target.value)}
              />
            </Field>
            <label className="settings-check settings-check-inline">
              <input
                type="checkbox"
                checked={form.imap_use_ssl}
                onChange={(event) => set('imap_use_ssl', event.target.checked)}
              />
              <span>SSL</span>
            </label>
          </div>
          <div className="settings-grid settings-grid-server">
            <Field label="SMTP сервер">
              <input
                className="input"
                name="smtp_host"
                required
                placeholder="smtp.yandex.ru"
                value={form.smtp_host}
                onChange={(event) => set('smtp_host', event.target.value)}
              />
            </Field>
            <Field label="Порт">
              <input
                className="input"
                name="smtp_port"
                type="number"
                required
                min={1}
                max={65535}
                step={1}
                value={form.smtp_port}
                onChange={(event) => set('smtp_port', event.target.value)}
              />
            </Field>
            <Field label="Шифрование">
              <select
                className="input"
                name="smtp_mode"
                value={form.smtp_mode}
                onChange={(event) =>
                  setForm((current) =>
                    withSmtpMode(current, event.target.value === 'ssl' ? 'ssl' : 'starttls'),
                  )
                }
              >
                <option value="starttls">STARTTLS · 587</option>
                <option value="ssl">SSL · 465</option>
              </select>
            </Field>
          </div>
          <div className="settings-grid">
            <Field label="SMTP логин" hint="если отличается">
              <input
                className="input"
                name="smtp_username"
                autoComplete="off"
                value={form.smtp_username}
                onChange={(event) => set('smtp_username', event.target.value)}
              />
            </Field>
            <Field label="SMTP пароль" hint="если отличается">
              <input
                className="input"
                name="smtp_password"
                type="password"
                autoComplete="new-password"
                placeholder={account?.has_smtp_password ? STORED : ''}
                value={form.smtp_password}
                onChange={(event) => set('smtp_password', event.target.value)}
              />
            </Field>
            <Field label="Папки для синхронизации" hint="через запятую">
              <input
                className="input"
                name="sync_folders"
                placeholder="INBOX, Sent"
                value={form.sync_folders}
                onChange={(event) => set('sync_folders', event.target.value)}
              />
            </Field>
            <Field label="Глубина загрузки, дней" hint="пусто — вся история, за все годы">
              <input
                className="input"
                name="backfill_window_days"
                type="number"
                min={1}
                step={1}
                placeholder={t('вся история')}
                value={form.backfill_window_days}
                onChange={(event) => set('backfill_window_days', event.target.value)}
              />
            </Field>
          </div>
        </fieldset>
        <div className="settings-actions">
          <button type="submit" className="btn btn-primary" disabled={disabled || !loaded}>
            <BusyLabel running={busy === 'account'} idle="Сохранить" />
          </button>
          <button
            type="button"
            className="btn btn-secondary"
            disabled={disabled || !hasPassword}
            title={hasPassword ? undefined : t('Сначала сохрани аккаунт с паролем')}
            onClick={check}
          >
            <BusyLabel running={busy === 'account-test'} idle="Проверить подключение" />
          </button>
        </div>
        {test ? (
          <div className="settings-test">
            <div className={`settings-test-row ${test.imap.ok ? 'is-ok' : 'is-failed'}`}>
              {t('IMAP: ')}
              {test.imap.ok ? t('подключение успешно') : test.imap.error}
              {test.imap.ok && test.imap.folders.length > 0 ? (
                <span className="settings-badges">
                  {test.imap.folders.map((folder) => (
                    <button
                      key={folder}
                      type="button"
                      className="badge badge-accent settings-badge-button"
                      title={t('Добавить в список синхронизации')}
                      onClick={() => setForm((current) => withFolder(current, folder))}
                    >
                      {folder}
                    </button>
                  ))}
                </span>
              ) : null}
            </div>
            <div className={`settings-test-row ${test.smtp.ok ? 'is-ok' : 'is-failed'}`}>
              {t('SMTP: ')}
              {test.smtp.ok ? t('подключение успешно') : test.smtp.error}
            </div>
          </div>
        ) : null}
      </form>
    </SettingsCard>
  );
}
