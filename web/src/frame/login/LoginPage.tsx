import { useState, type FormEvent } from 'react';
import { useNavigate } from 'react-router-dom';
import {
  effectiveAddress,
  getSavedAddress,
  isLocalAddress,
  setOverrideAddress,
  setSavedAddress,
} from '@/env/address';
import { login } from '@/api/login';
import { useI18n } from '@/i18n/useI18n';
import { EnrollmentBlock } from '../enrollment/EnrollmentBlock';
import { isPhoneShell } from '@/env/setting';
import { useAuth } from '../auth/AuthProvider';
import { Alert } from '../components/Alert';
import { BrandMark } from '../components/BrandMark';
import { Spinner } from '../components/Spinner';
import './LoginPage.css';
import { errorMessage } from '@/lib/errorMessage';

/**
 * The typed address with a scheme: "192.168.1.10:8000" means http://192.168.1.10:8000. Without
 * one the browser would read it as a path of the page's own origin.
 */
function typedAddress(value: string): string {
  const trimmed = value.trim();
  if (trimmed === '' || /^[a-z][a-z0-9+.-]*:\/\//i.test(trimmed)) return trimmed;
  return `http://${trimmed}`;
}

export function LoginPage() {
  const { t } = useI18n();
  const { signIn } = useAuth();
  const navigate = useNavigate();
  const phone = isPhoneShell();
  const [initialAddress] = useState(effectiveAddress);
  const [address, setAddress] = useState(initialAddress);
  const [addressShown, setAddressShown] = useState(() => phone || getSavedAddress() !== null);
  const [key, setKey] = useState('');
  const [checking, setChecking] = useState(false);
  const [error, setError] = useState<string | null>(null);

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (checking || key.trim() === '') return;
    setChecking(true);
    setError(null);
    try {
      // An untouched field keeps whatever is saved (or the default) instead of pinning it, and
      // the address an enrollment just saved keeps the bridge found for it.
      const chosen = typedAddress(address);
      if (addressShown && chosen !== initialAddress && chosen !== getSavedAddress()) {
        setSavedAddress(chosen);
        setOverrideAddress(null);
        setAddress(chosen);
      }
      if (await login(key.trim())) {
        signIn(key.trim());
        navigate('/', { replace: true });
        return;
      }
      setError(t('Неверный ключ доступа'));
    } catch (failure) {
      setError(errorMessage(failure));
    }
    setChecking(false);
  };

  const addressField = addressShown ? (
    <label className="field">
      <span className="field-label">{t('Адрес сервера')}</span>
      <input
        className="input"
        type="url"
        inputMode="url"
        autoComplete="url"
        spellCheck={false}
        placeholder={phone ? 'http://192.168.1.10' : 'http://localhost:8000'}
        value={address}
        onChange={(event) => setAddress(event.target.value)}
      />
      {phone ? (
        isLocalAddress(address) ? (
          <Alert kind="warning">
            {t(
              'Этот адрес ведёт в сам телефон. Нужен адрес компьютера в сети — например 192.168.1.10.',
            )}
          </Alert>
        ) : (
          <span className="login-hint">
            {t(
              'Адрес получен из QR. Порт 8000 нужен: Morvessa подключится к нему через встроенную частную сеть.',
            )}
          </span>
        )
      ) : null}
    </label>
  ) : null;

  return (
    <div className="login">
      <div className="login-card">
        <div className="login-brand">
          <BrandMark size={52} radius={15} />
          <h1 className="login-title">Morvessa</h1>
          <p className="login-line">{t('Локальный ИИ · Почта и дела на вашем сервере')}</p>
        </div>
        {/* The address field is checked here, not by the browser: "192.168.1.10:8000" is fine. */}
        <form className="login-form" noValidate onSubmit={(event) => void submit(event)}>
          {phone ? addressField : null}
          <label className="field">
            <span className="field-label">{t('Ключ доступа')}</span>
            <input
              className="input"
              type="password"
              autoComplete="current-password"
              placeholder={t('Ключ доступа')}
              autoFocus={!phone}
              value={key}
              onChange={(event) => setKey(event.target.value)}
            />
          </label>
          {phone ? null : addressField}
          {!addressShown ? (
            <button
              type="button"
              className="btn btn-ghost login-other"
              onClick={() => setAddressShown(true)}
            >
              {t('Указать другой сервер')}
            </button>
          ) : null}
          {error ? <Alert kind="error">{error}</Alert> : null}
          <button
            type="submit"
            className="btn btn-primary login-submit"
            disabled={checking || key.trim() === ''}
          >
            {checking ? (
              <>
                <Spinner size={16} />
                {t('Проверка')}
              </>
            ) : (
              t('Войти')
            )}
          </button>
        </form>
        <EnrollmentBlock
          onAddress={(enrolled) => {
            setAddress(enrolled);
            setAddressShown(true);
          }}
          onKey={setKey}
        />
      </div>
    </div>
  );
}
