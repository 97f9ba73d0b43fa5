// Light, dark or whatever the system prefers. The applied theme lives on <html data-theme>
// so the style sheets switch by attribute, and in the theme-color meta tag for the window chrome.

export type ThemePreference = 'light' | 'dark' | 'system';
export type Theme = 'light' | 'dark';

export const THEME_KEY = 'morvessa_theme';
export const THEME_EVENT = 'morvessa:theme';
const THEME_COLORS: Record<Theme, string> = { light: '#f6f3ec', dark: '#0d0c0a' };
const LIGHT_QUERY = '(prefers-color-scheme: light)';

export function getThemePreference(): ThemePreference {
  try {
    const value = localStorage.getItem(THEME_KEY);
    if (value === 'light' || value === 'dark' || value === 'system') return value;
  } catch {
    // Without storage the default applies.
  }
  return 'system';
}

function systemTheme(): Theme {
  if (typeof window.matchMedia !== 'function') return 'dark';
  return window.matchMedia(LIGHT_QUERY).matches ? 'light' : 'dark';
}

export function resolveTheme(preference: ThemePreference = getThemePreference()): Theme {
  return preference === 'system' ? systemTheme() : preference;
}

function themeColorTag(): HTMLMetaElement {
  const existing = document.querySelector<HTMLMetaElement>('meta[name="theme-color"]:not([media])');
  if (existing) return existing;
  const tag = document.createElement('meta');
  tag.name = 'theme-color';
  document.head.appendChild(tag);
  return tag;
}

export function applyTheme(preference: ThemePreference = getThemePreference()): Theme {
  const theme = resolveTheme(preference);
  document.documentElement.dataset.theme = theme;
  themeColorTag().content = THEME_COLORS[theme];
  return theme;
}

export function setThemePreference(preference: ThemePreference): void {
  try {
    localStorage.setItem(THEME_KEY, preference);
  } catch {
    // The choice still applies to this page.
  }
  applyTheme(preference);
  window.dispatchEvent(new CustomEvent(THEME_EVENT, { detail: preference }));
}

/** Follows the system's colour scheme live while the preference is "system". */
export function followSystemTheme(): () => void {
  if (typeof window.matchMedia !== 'function') return () => {};
  const query = window.matchMedia(LIGHT_QUERY);
  const onChange = () => {
    if (getThemePreference() === 'system') applyTheme('system');
  };
  query.addEventListener('change', onChange);
  return () => query.removeEventListener('change', onChange);
}

export function subscribeTheme(onChange: () => void): () => void {
  window.addEventListener(THEME_EVENT, onChange);
  return () => window.removeEventListener(THEME_EVENT, onChange);
}
