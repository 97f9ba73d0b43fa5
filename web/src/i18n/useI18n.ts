import { useCallback, useSyncExternalStore } from 'react';
import { getLanguage, getLocale, setLanguage, subscribeLanguage, type Language } from './language';
import { translate } from './translate';

export interface I18n {
  lang: Language;
  locale: 'ru-RU' | 'en-US';
  t: (text: string) => string;
  setLanguage: (language: Language) => void;
}

/** The current language for a component; it re-renders when the language changes. */
export function useI18n(): I18n {
  const lang = useSyncExternalStore(subscribeLanguage, getLanguage, () => 'ru' as Language);
  const t = useCallback((text: string) => translate(text, lang), [lang]);
  return { lang, locale: getLocale(lang), t, setLanguage };
}
