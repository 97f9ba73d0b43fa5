import { Link } from 'react-router-dom';
import { startStyleProfile, type StyleProfile } from '@/api/resources/context';
import { useI18n } from '@/i18n/useI18n';
import { failureText } from '../failureText';
import type { Notices } from '../useNotices';

export interface StyleProfileCardProps {
  profile: StyleProfile | null;
  saving: boolean;
  notices: Notices;
}

export function StyleProfileCard({ profile, saving, notices }: StyleProfileCardProps) {
  const { t } = useI18n();
  const start = async () => {
    notices.clear();
    try {
      await startStyleProfile();
      notices.succeed(t('Сборка профиля стиля запущена. Прогресс виден в «Операциях».'));
    } catch (failure) {
      notices.fail(failureText(failure));
    }
  };
  return (
    <div className="ctx-card">
      <h3>{t('Стиль моих писем')}</h3>
      <p className="ctx-note">
        {t('Автоматически составляется по отправленным письмам и правкам черновиков')}
      </p>
      <p className="ctx-profile-summary">
        {profile?.summary ? profile.summary : t('Профиль стиля пока не собран.')}
      </p>
      <div className="ctx-actions">
        <button
          type="button"
          className="btn btn-secondary"
          disabled={saving}
          onClick={() => void start()}
        >
          {t('Собрать или обновить профиль')}
        </button>
        {profile && profile.built_from_count !== 0 ? (
          <span className="ctx-note">
            {t('Использовано писем')}: {profile.built_from_count}
          </span>
        ) : null}
        <Link to="/jobs">{t('Смотреть прогресс в «Операциях»')}</Link>
      </div>
    </div>
  );
}
