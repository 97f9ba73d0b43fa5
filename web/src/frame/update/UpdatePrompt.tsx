import { useState } from 'react';
import { useLocation } from 'react-router-dom';
import { Spinner } from '../components/Spinner';
import { useI18n } from '@/i18n/useI18n';
import { installUpdate } from '@/native/update/commands';
import { useUpdateStatus } from '@/native/update/useUpdateStatus';
import './UpdatePrompt.css';
import { errorMessage } from '@/lib/errorMessage';

// "Позже" holds for the rest of this run only: the next start asks again.
const postponed = new Set<string>();

/** Floats over the window when the shell has an update ready (desktop shell only). */
export function UpdatePrompt() {
  const { t } = useI18n();
  const status = useUpdateStatus();
  const { pathname } = useLocation();
  const [, setPostponedCount] = useState(0);
  const [installing, setInstalling] = useState(false);
  const [result, setResult] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);

  const version = status?.availableVersion;
  if (!version || postponed.has(version) || pathname.startsWith('/settings')) return null;
  const packageManaged = status?.packageManaged === true;
  const postpone = () => {
    postponed.add(version);
    setPostponedCount((n) => n + 1);
  };

  const install = async () => {
    setInstalling(true);
    setError(null);
    try {
      setResult(await installUpdate(version));
    } catch (failure) {
      setError(errorMessage(failure));
    }
    setInstalling(false);
  };

  return (
    <section className="update-prompt" role="dialog" aria-labelledby="update-prompt-title">
      <h2 id="update-prompt-title" className="update-prompt-title">
        {t('Доступно обновление')} {version}
      </h2>
      <p className="update-prompt-text">
        {packageManaged
          ? t('Её поставит системный менеджер пакетов вместе с другими обновлениями.')
          : t('Новая версия Morvessa готова для Mac. Установить сейчас?')}
      </p>
      {error ? (
        <p className="update-prompt-error" role="alert">
          {t(error)}
        </p>
      ) : null}
      {result !== null ? (
        <p className="update-prompt-result" role="status">
          {t(result)}
        </p>
      ) : packageManaged ? (
        <div className="update-prompt-actions">
          <button type="button" className="btn btn-primary" onClick={postpone}>
            {t('Понятно')}
          </button>
        </div>
      ) : (
        <div className="update-prompt-actions">
          <button type="button" className="btn btn-ghost" disabled={installing} onClick={postpone}>
            {t('Позже')}
          </button>
          <button
            type="button"
            className="btn btn-primary"
            disabled={installing}
            onClick={() => void install()}
          >
            {installing ? (
              <>
                <Spinner size={16} />
                {t('Устанавливаю…')}
              </>
            ) : (
              t('Обновить')
            )}
          </button>
        </div>
      )}
    </section>
  );
}
