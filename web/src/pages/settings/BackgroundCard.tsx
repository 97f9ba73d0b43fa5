import { useEffect, useState } from 'react';
import { useI18n } from '../../i18n/useI18n';
import { launchAtLoginEnabled, setLaunchAtLogin } from '@/native/launchAtLogin';
import { errorMessage } from '@/lib/errorMessage';
import { SettingsCard } from './SettingsCard';

export function BackgroundCard() {
  const { t } = useI18n();
  const [enabled, setEnabled] = useState<boolean | null>(null);
  const [switching, setSwitching] = useState(false);
  const [error, setError] = useState<string | null>(null);

  useEffect(() => {
    let alive = true;
    launchAtLoginEnabled()
      .then((state) => {
        if (alive) setEnabled(state);
      })
      .catch((failure: unknown) => {
        if (alive) setError(errorMessage(failure));
      });
    return () => {
      alive = false;
    };
  }, []);

  const toggle = async () => {
    setSwitching(true);
    setError(null);
    try {
      setEnabled(await setLaunchAtLogin(!enabled));
    } catch (failure) {
      setError(errorMessage(failure));
    }
    setSwitching(false);
  };

  return (
    <SettingsCard
      title="Работа в фоне"
      subtitle="Почта и уведомления работают даже при закрытом окне"
    >
      <label className="settings-switch">
        <input
          type="checkbox"
          role="switch"
          checked={enabled === true}
          disabled={enabled === null || switching}
          onChange={() => void toggle()}
        />
        <span className="settings-switch-track" aria-hidden="true" />
        <span>{t('Запускать Morvessa при входе в macOS')}</span>
      </label>
      <p className="settings-note">
        {t('Окно не открывается само; приложение остаётся доступным через Dock.')}
      </p>
      {error ? (
        <p className="settings-error" role="alert">
          {error}
        </p>
      ) : null}
    </SettingsCard>
  );
}
