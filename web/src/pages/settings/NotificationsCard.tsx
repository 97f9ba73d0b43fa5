import { useEffect, useState } from 'react';
import { Alert } from '@/frame/components/Alert';
import { useI18n } from '../../i18n/useI18n';
import { notificationPermission, notify } from '@/native/notify';
import { setMailPreview, usePushState } from '@/native/push';
import { isIPhonePush, isPhoneShell } from '@/env/setting';
import { errorMessage } from '@/lib/errorMessage';
import { BusyLabel, SettingsCard } from './SettingsCard';

type Permission = boolean | null | 'unknown';

const PERMISSION_TEXT = new Map<Permission, string>([
  [true, 'Разрешены'],
  [false, 'Запрещены в системе'],
  [null, 'Разрешение ещё не запрошено'],
  ['unknown', 'Проверяем разрешение…'],
]);

async function readPermission(): Promise<Permission> {
  try {
    return await notificationPermission();
  } catch {
    return 'unknown';
  }
}

function PhoneNote() {
  const { t } = useI18n();
  const push = usePushState();
  const [error, setError] = useState<string | null>(null);
  return (
    <>
      <p className="settings-note">
        {t(
          'Встречи, сроки задач и напоминания заранее сохраняются в системе. Новая почта при закрытом приложении доставляется через APNs.',
        )}
      </p>
      {push.status ? <p className="settings-note">{t(push.status)}</p> : null}
      {isIPhonePush() && push.registered ? (
        <label className="settings-check">
          <input
            type="checkbox"
            checked={push.mailPreview === true}
            disabled={push.mailPreview === null}
            onChange={(event) => {
              setError(null);
              setMailPreview(event.target.checked).catch((failure: unknown) =>
                setError(errorMessage(failure)),
              );
            }}
          />
          <span>{t('Показывать отправителя и тему в уведомлении')}</span>
        </label>
      ) : null}
      {error ? <Alert kind="error">{t(error)}</Alert> : null}
    </>
  );
}

export function NotificationsCard() {
  const { t } = useI18n();
  const [permission, setPermission] = useState<Permission>('unknown');
  const [running, setRunning] = useState(false);
  const [result, setResult] = useState<{ text: string; granted: boolean } | null>(null);

  useEffect(() => {
    let alive = true;
    void readPermission().then((value) => {
      if (alive) setPermission(value);
    });
    return () => {
      alive = false;
    };
  }, []);

  const check = async () => {
    setRunning(true);
    setResult(null);
    try {
      const shown = await notify('Morvessa', t('Проверка системных уведомлений'), 'settings-test');
      const now = await readPermission();
      setPermission(now);
      setResult({
        granted: now === true,
        text: shown
          ? 'Проверочное уведомление отправлено в систему.'
          : 'Уведомления не разрешены или система не приняла их. Проверьте настройки уведомлений для Morvessa.',
      });
    } catch {
      setResult({
        granted: false,
        text: 'Не удалось проверить уведомления. Проверьте настройки уведомлений для Morvessa.',
      });
    }
    setRunning(false);
  };

  return (
    <SettingsCard title="Уведомления" subtitle="Проверка разрешения на этом устройстве">
      <p className="settings-version">
        <span
          className={`badge ${permission === true ? 'badge-success' : permission === false ? 'badge-danger' : ''}`}
        >
          {t(PERMISSION_TEXT.get(permission) ?? '')}
        </span>
      </p>
      <div className="settings-actions">
        <button
          type="button"
          className="btn btn-secondary"
          disabled={running}
          onClick={() => void check()}
        >
          <BusyLabel running={running} idle="Разрешить и проверить" busy="Проверяем…" />
        </button>
      </div>
      {result ? <Alert kind={result.granted ? 'success' : 'error'}>{t(result.text)}</Alert> : null}
      {isPhoneShell() ? (
        <PhoneNote />
      ) : (
        <p className="settings-note">
          {t(
            'Почту проверяет нативный процесс, даже при закрытом окне. Встречи, сроки задач и напоминания сохраняются в системе. Во время сна компьютера новая почта проверяется после пробуждения.',
          )}
        </p>
      )}
    </SettingsCard>
  );
}
