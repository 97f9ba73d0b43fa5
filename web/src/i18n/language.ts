// The interface language: the stored choice when it is one we ship, else the browser's.

export type Language = 'ru' | 'en';

export const LANGUAGE_KEY = 'morvessa_lang';
export const LANGUAGE_EVENT = 'morvessa:lang';

function stored(): string | null {
  try {
    return localStorage.getItem(LANGUAGE_KEY);
  } catch {
    return null;
  }
}

export function getLanguage(): Language {
  const value = stored();
  if (value === 'ru' || value === 'en') return value;
  const browser = typeof navigator === 'undefined' ? '' : (navigator.language ?? '');
  return browser.toLowerCase().startsWith('ru') ? 'ru' : 'en';
}

/** The locale every date and number is formatted in. */
export function getLocale(language: Language = getLanguage()): 'ru-RU' | 'en-US' {
  return language === 'ru' ? 'ru-RU' : 'en-US';
}

/** Writes the current language to the document so that hyphenation and screen readers follow it. */
export function applyDocumentLanguage(): void {
  document.documentElement.lang = getLanguage();
}

export function setLanguage(language: Language): void {
  try {
    localStorage.setItem(LANGUAGE_KEY, language);
  } catch {
    // Storage can be unavailable (private mode); the change still applies to this page.
  }
  document.documentElement.lang = language;
  window.dispatchEvent(new CustomEvent(LANGUAGE_EVENT, { detail: language }));
}

/** Calls back whenever the language changes here or in another window of the same origin. */
export function subscribeLanguage(onChange: () => void): () => void {
  const onStorage = (event: StorageEvent) => {
    if (event.key === null || event.key === LANGUAGE_KEY) {
      applyDocumentLanguage();
      onChange();
    }
  };
  window.addEventListener(LANGUAGE_EVENT, onChange);
  window.addEventListener('storage', onStorage);
  return () => {
    window.removeEventListener(LANGUAGE_EVENT, onChange);
    window.removeEventListener('storage', onStorage);
  };
}
