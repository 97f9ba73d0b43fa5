import { act, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, test, vi } from 'vitest';
import { getLanguage, LANGUAGE_EVENT, setLanguage } from './language';
import { t } from './translate';
import { useI18n } from './useI18n';

function browserLanguage(language: string) {
  vi.spyOn(navigator, 'language', 'get').mockReturnValue(language);
}

afterEach(() => {
  document.documentElement.lang = '';
});

describe('language rule', () => {
  test.each([
    ['ru', 'en-US', 'ru'],
    ['en', 'ru-RU', 'en'],
    [null, 'ru-RU', 'ru'],
    [null, 'RU', 'ru'],
    [null, 'de-DE', 'en'],
    ['de', 'ru-RU', 'ru'],
    ['', 'fr', 'en'],
  ])('stored %j with browser %s gives %s', (stored, browser, expected) => {
    if (stored !== null) localStorage.setItem('morvessa_lang', stored);
    browserLanguage(browser);
    expect(getLanguage()).toBe(expected);
  });

  test('changing it stores the value, sets the document language and fires the event', () => {
    const seen: unknown[] = [];
    const onChange = (event: Event) => seen.push((event as CustomEvent).detail);
    window.addEventListener(LANGUAGE_EVENT, onChange);
    setLanguage('en');
    window.removeEventListener(LANGUAGE_EVENT, onChange);
    expect(localStorage.getItem('morvessa_lang')).toBe('en');
    expect(document.documentElement.lang).toBe('en');
    expect(seen).toEqual(['en']);
  });
});

describe('lookup', () => {
  test('Russian shows the text as written; English uses the table', () => {
    localStorage.setItem('morvessa_lang', 'ru');
    expect(t('Нет связи с сервером')).toBe('Нет связи с сервером');
    localStorage.setItem('morvessa_lang', 'en');
    expect(t('Нет связи с сервером')).toBe('No connection to the server');
  });

  test('a missing Russian text is shown unchanged and reported once', () => {
    localStorage.setItem('morvessa_lang', 'en');
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    expect(t('Текст без перевода')).toBe('Текст без перевода');
    expect(t('Текст без перевода')).toBe('Текст без перевода');
    expect(t('toString')).toBe('toString');
    expect(t('Already English')).toBe('Already English');
    expect(warn).toHaveBeenCalledTimes(1);
    expect(warn.mock.calls[0][0]).toContain('Текст без перевода');
  });
});

function Label() {
  const { t: tr, locale } = useI18n();
  return (
    <p>
      {tr('Позже')} {locale}
    </p>
  );
}

test('components follow a language change', () => {
  localStorage.setItem('morvessa_lang', 'ru');
  render(<Label />);
  expect(screen.getByText('Позже ru-RU')).toBeInTheDocument();
  act(() => setLanguage('en'));
  expect(screen.getByText('Later en-US')).toBeInTheDocument();
});
