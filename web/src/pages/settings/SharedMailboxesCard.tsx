import { useEffect, useRef, type FormEvent } from 'react';
import { useI18n } from '../../i18n/useI18n';
import { BusyLabel, SettingsCard } from './SettingsCard';

const ADDRESS = /^[^@\s,;<>"]+@[^@\s,;<>"]+\.[^@\s,;<>"]+$/;

/** The field's text as a list: split at commas, trimmed, empties dropped. */
export function addressList(text: string): string[] {
  return text
    .split(',')
    .map((part) => part.trim())
    .filter(Boolean);
}

export interface SharedMailboxesCardProps {
  value: unknown;
  busy: boolean;
  saving: boolean;
  onChange: (addresses: string[]) => void;
  onSave: () => void;
}

export function SharedMailboxesCard({
  value,
  busy,
  saving,
  onChange,
  onSave,
}: SharedMailboxesCardProps) {
  const { t } = useI18n();
  const addresses = Array.isArray(value)
    ? value.filter((item): item is string => typeof item === 'string')
    : [];
  const field = useRef<HTMLInputElement>(null);
  const bad = addresses.find((address) => !ADDRESS.test(address));

  useEffect(() => {
    field.current?.setCustomValidity(bad ? `${t('Неверный адрес:')} ${bad}` : '');
  }, [bad, t]);

  const submit = (event: FormEvent) => {
    event.preventDefault();
    onSave();
  };

  return (
    <SettingsCard
      title="Общие ящики с обращениями"
      subtitle="Адреса, с которых пересылают обращения"
    >
      <form className="settings-form" onSubmit={submit}>
        <label className="field">
          <span className="field-label">{t('Адреса через запятую')}</span>
          <input
            ref={field}
            className="input"
            value={addresses.join(', ')}
            placeholder="info@school.ru, priem@school.ru"
            onChange={(event) => onChange(addressList(event.target.value))}
          />
        </label>
        <p className="settings-note">
          {t('После смены адресов запусти «Разбор обращений» в задачах')}
        </p>
        <div className="settings-actions">
          <button type="submit" className="btn btn-primary" disabled={busy}>
            <BusyLabel running={saving} idle="Сохранить" />
          </button>
        </div>
      </form>
    </SettingsCard>
  );
}
