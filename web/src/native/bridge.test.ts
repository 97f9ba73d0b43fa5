import { expect, test } from 'vitest';
import { invoke, listen } from './bridge';

test.each([
  ['an Error', new Error('Не найдена домашняя папка')],
  ['a plain text', 'Не найдена домашняя папка'],
  ['a JSON-encoded text', '"Не найдена домашняя папка"'],
])('a refusal as %s becomes an Error with the user text', async (_case, refusal) => {
  window.__MORVESSA__ = {
    invoke: () => Promise.reject(refusal),
    listen: () => () => {},
  };
  await expect(invoke('open_attachment')).rejects.toThrow(/^Не найдена домашняя папка$/);
});

test('outside the shell invoke refuses and listen does nothing', async () => {
  await expect(invoke('peers')).rejects.toThrow('Недоступно вне приложения');
  expect(() => listen('enroll-progress', () => {})()).not.toThrow();
});

test('the refusal outside the shell is in the interface language', async () => {
  localStorage.setItem('morvessa_lang', 'en');
  await expect(invoke('peers')).rejects.toThrow(/^Not available outside the app$/);
});
