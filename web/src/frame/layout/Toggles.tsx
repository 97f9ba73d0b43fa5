import { useSyncExternalStore } from 'react';
import { useI18n } from '@/i18n/useI18n';
import { Icon, type IconName } from '../components/Icon';
import {
  getThemePreference,
  setThemePreference,
  subscribeTheme,
  type ThemePreference,
} from '../theme/theme';
import './Toggles.css';

const LANGUAGES = [
  { value: 'ru', label: 'RU', title: 'Русский' },
  { value: 'en', label: 'EN', title: 'English' },
] as const;

export function LanguageToggle() {
  const { t, lang, setLanguage } = useI18n();
  return (
    <div className="segmented" role="group" aria-label={t('Язык интерфейса')}>
      {LANGUAGES.map((item) => (
        <button
          key={item.value}
          type="button"
          className="segmented-item"
          title={t(item.title)}
          aria-pressed={lang === item.value}
          onClick={() => setLanguage(item.value)}
        >
          {item.label}
        </button>
      ))}
    </div>
  );
}

const THEMES: { value: ThemePreference; icon: IconName; title: string }[] = [
  { value: 'light', icon: 'sun', title: 'Светлая тема' },
  { value: 'dark', icon: 'moon', title: 'Тёмная тема' },
  { value: 'system', icon: 'auto', title: 'Как в системе' },
];

export function ThemeToggle() {
  const { t } = useI18n();
  const preference = useSyncExternalStore(subscribeTheme, getThemePreference, () => 'system');
  return (
    <div className="segmented" role="group" aria-label={t('Тема оформления')}>
      {THEMES.map((item) => (
        <button
          key={item.value}
          type="button"
          className="segmented-item"
          title={t(item.title)}
          aria-label={t(item.title)}
          aria-pressed={preference === item.value}
          onClick={() => setThemePreference(item.value)}
        >
          <Icon name={item.icon} size={14} />
        </button>
      ))}
    </div>
  );
}
