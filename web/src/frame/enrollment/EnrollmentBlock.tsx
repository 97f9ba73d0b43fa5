import { useRef, useState, type ChangeEvent } from 'react';
import { Alert } from '../components/Alert';
import { Spinner } from '../components/Spinner';
import { useI18n } from '@/i18n/useI18n';
import { inShell } from '@/env/shell';
import { isPhoneShell } from '@/env/setting';
import { enroll, type Outcome } from '@/native/enrollment/enroll';
import './EnrollmentBlock.css';
import { errorMessage } from '@/lib/errorMessage';

export interface EnrollmentBlockProps {
  /** The enrollment's server address, to put into the login page's address field. */
  onAddress: (address: string) => void;
  /** The access key the enrollment carried, to put into the key field. */
  onKey: (key: string) => void;
}

/** The login page's private-network block: joins with the file the server issued. */
export function EnrollmentBlock({ onAddress, onKey }: EnrollmentBlockProps) {
  const { t } = useI18n();
  const chooser = useRef<HTMLInputElement>(null);
  const [deviceName, setDeviceName] = useState('');
  const [step, setStep] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [outcome, setOutcome] = useState<Outcome | null>(null);

  if (!inShell()) return null;
  const phone = isPhoneShell();

  const join = async (enrollmentText: string) => {
    setBusy(true);
    setStep(null);
    setError(null);
    try {
      const result = await enroll(enrollmentText, deviceName, setStep);
      setOutcome(result);
      if (result.address) onAddress(result.address);
      if (result.token) onKey(result.token);
    } catch (failure) {
      setError(errorMessage(failure));
    } finally {
      setBusy(false);
      setStep(null);
    }
  };

  const onFile = async (event: ChangeEvent<HTMLInputElement>) => {
    const input = event.currentTarget;
    const file = input.files?.[0];
    if (!file) return;
    try {
      await join(await file.text());
    } finally {
      // The same file can be chosen again after a failure.
      input.value = '';
    }
  };

  if (outcome) {
    const heading = [outcome.title && t(outcome.title), outcome.host].filter(Boolean).join(' · ');
    return (
      <section className="enrollment" aria-label={t('Частная сеть')}>
        <Alert kind="success">
          {heading ? <strong className="enrollment-heading">{heading}</strong> : null}
          {outcome.nextStep ? <span className="enrollment-next">{outcome.nextStep}</span> : null}
          <span>
            {t(
              outcome.token ? 'Адрес сервера и ключ доступа заполнены.' : 'Адрес сервера заполнен.',
            )}
          </span>
        </Alert>
      </section>
    );
  }

  return (
    <section className="enrollment" aria-labelledby="enrollment-title">
      <h2 id="enrollment-title" className="enrollment-title">
        {t('Частная сеть')}
      </h2>
      <p className="enrollment-hint">
        {t(
          phone
            ? 'На компьютере откройте «Устройства» → «Добавить» → iPhone и снимите появившийся QR. Адрес сервера и ключ заполнятся сами.'
            : 'Откройте файл, который выдал сервер, — этот Мак войдёт в частную сеть, а адрес и ключ заполнятся сами.',
        )}
      </p>
      <input
        className="input"
        type="text"
        aria-label={t('Название устройства — необязательно')}
        placeholder={t('Название устройства — необязательно')}
        value={deviceName}
        disabled={busy}
        onChange={(event) => setDeviceName(event.target.value)}
      />
      <input
        ref={chooser}
        className="enrollment-chooser"
        type="file"
        accept={phone ? undefined : '.morvessa,text/plain'}
        tabIndex={-1}
        aria-hidden="true"
        onChange={(event) => void onFile(event)}
      />
      <button
        type="button"
        className="btn btn-secondary enrollment-open"
        disabled={busy}
        onClick={() => chooser.current?.click()}
      >
        {busy ? (
          <>
            <Spinner size={16} />
            {step ? t(step) : t('Подключаюсь к сети…')}
          </>
        ) : (
          t('Открыть файл подключения')
        )}
      </button>
      {error ? <Alert kind="error">{error}</Alert> : null}
    </section>
  );
}
