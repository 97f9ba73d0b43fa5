import { describe, expect, it, vi } from 'vitest';
import { applyTheme, followSystemTheme, setThemePreference } from './theme';

function systemPrefers(light: boolean) {
  const listeners: (() => void)[] = [];
  const query = {
    matches: light,
    addEventListener: (_: string, listener: () => void) => listeners.push(listener),
    removeEventListener: () => {},
  };
  vi.stubGlobal('matchMedia', () => query);
  return {
    change(next: boolean) {
      query.matches = next;
      listeners.forEach((listener) => listener());
    },
  };
}

const themeColor = () =>
  document.querySelector<HTMLMetaElement>('meta[name="theme-color"]:not([media])')?.content;

describe('theme', () => {
  it('follows the system while the preference is "system"', () => {
    const system = systemPrefers(true);
    const stop = followSystemTheme();
    expect(applyTheme()).toBe('light');
    expect(document.documentElement.dataset.theme).toBe('light');
    expect(themeColor()).toBe('#f6f3ec');
    system.change(false);
    expect(document.documentElement.dataset.theme).toBe('dark');
    expect(themeColor()).toBe('#0d0c0a');
    stop();
  });

  it('keeps an explicit choice when the system changes', () => {
    const system = systemPrefers(false);
    const stop = followSystemTheme();
    setThemePreference('light');
    expect(localStorage.getItem('morvessa_theme')).toBe('light');
    system.change(false);
    expect(document.documentElement.dataset.theme).toBe('light');
    stop();
  });

  it('treats an unknown stored value as "system"', () => {
    systemPrefers(false);
    localStorage.setItem('morvessa_theme', 'sepia');
    expect(applyTheme()).toBe('dark');
  });
});
