import { useState } from 'react';
import { Alert } from '@/frame/components/Alert';
import { Icon } from '@/frame/components/Icon';
import { useI18n } from '../../i18n/useI18n';
import { checkUpdateNow, installUpdate } from '@/native/update/commands';
import { useUpdateStatus, type UpdateInfo } from '@/native/update/useUpdateStatus';
import { errorMessage } from '@/lib/errorMessage';
import { BusyLabel, SettingsCard } from './SettingsCard';

type Outcome =
  { kind: 'latest' } | { kind: 'installed'; text: string } | { kind: 'error'; text: string };

export function UpdatesCard() {
  const { t } = useI18n();
  const status = useUpdateStatus();
  // A check's answer is newer than the status the hook heard before it, until the next event.
  const [checked, setChecked] = useState<{ info: UpdateInfo; basis: UpdateInfo | null } | null>(
    null,
  );
  const [running, setRunning] = useState<'check' | 'install' | null>(null);
  const [outcome, setOutcome] = useState<Outcome | null>(null);
  const info = checked && checked.basis === status ? checked.info : (status ?? checked?.info);
  const available = info?.availableVersion ?? null;
  const packageManaged = info?.packageManaged === true;

  const check = async () => {
    setRunning('check');
    setOutcome(null);
    try {
      const answer = await checkUpdateNow();
      setChecked({ info: answer, basis: status });
      if (!answer.availableVersion) setOutcome({ kind: 'latest' });
    } catch (failure) {
      setOutcome({ kind: 'error', text: errorMessage(failure) });
    }
    setRunning(null);
  };

  const install = async (version: string) => {
    setRunning('install');
    setOutcome(null);
    try {
      setOutcome({ kind: 'installed', text: await installUpdate(version) });
    } catch (failure) {
      setOutcome({ kind: 'error', text: errorMessage(failure) });
    }
    setRunning(null);
  };

  return (
    <SettingsCard
      title="Обновления"
      subtitle="Проверяем при запуске и каждые шесть часов. Установка начинается после вашего выбора."
    >
      <p className="settings-version">
        {t('Установлена версия')} <strong>{info?.currentVersion ?? '—'}</strong>
      </p>
      {available ? (
        <Alert kind="warning">
          {t('Доступно обновление')} <strong>{available}</strong>
        </Alert>
      ) : null}
      {packageManaged ? (
        <p className="settings-hint">
          {t(
            'Morvessa установлена из пакета системы: обновления приходят через её менеджер пакетов.',
          )}
        </p>
      ) : null}
      {outcome?.kind === 'latest' && !available ? (
        <Alert kind="success">{t('Установлена последняя версия')}</Alert>
      ) : null}
      {outcome?.kind === 'installed' ? <Alert kind="success">{t(outcome.text)}</Alert> : null}
      {outcome?.kind === 'error' ? <Alert kind="error">{t(outcome.text)}</Alert> : null}
      <div className="settings-actions">
        <button
          type="button"
          className="btn btn-secondary"
          disabled={running !== null}
          onClick={() => void check()}
        >
          <BusyLabel
            running={running === 'check'}
            idle="Проверить обновления"
            busy="Проверяю…"
            icon={<Icon name="refresh" size={16} />}
          />
        </button>
        {available && !packageManaged ? (
          <button
            type="button"
            className="btn btn-primary"
            disabled={running !== null}
            onClick={() => void install(available)}
          >
            <BusyLabel
              running={running === 'install'}
              idle="Обновить"
              busy="Устанавливаю…"
              icon={<Icon name="download" size={16} />}
            />
          </button>
        ) : null}
      </div>
    </SettingsCard>
  );
}
