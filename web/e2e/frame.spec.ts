// Callbacks passed to page.evaluate run in the browser.
/// <reference lib="dom" />
import type { Page } from '@playwright/test';
import { apiGet, expect, signIn, test } from './fixtures';

interface Dashboard {
  mail: { unanswered: number; unread: number; days: number };
  urgent: { id: string; title: string; overdue: boolean }[];
  events: {
    summary: string;
    all_day: boolean;
    optional: boolean;
    start: string;
    end: string | null;
  }[];
}

const counter = (page: Page, label: string) =>
  page.locator('.summary-counter', { hasText: label }).locator('.summary-counter-value');

/** Puts a write into the page's offline queue the way the client stores one. */
async function queueWrite(page: Page, scope: string, path: string, body: unknown) {
  await page.evaluate(
    ([scope, path, body]) =>
      new Promise<void>((resolve, reject) => {
        const open = indexedDB.open('morvessa-offline', 1);
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const tx = open.result.transaction('mutations', 'readwrite');
          tx.objectStore('mutations').add({
            scope,
            path,
            method: 'POST',
            body,
            createdAt: Date.now(),
          });
          tx.oncomplete = () => {
            open.result.close();
            resolve();
          };
          tx.onerror = () => reject(tx.error);
        };
      }),
    [scope, path, JSON.stringify(body)] as const,
  );
}

test('a working day: sign in, read the summary, change language and theme, go offline and back', async ({
  page,
  web,
  api,
}, testInfo) => {
  await page.emulateMedia({ colorScheme: 'dark' });
  await page.goto(`${web.url}/login`);
  await page.getByRole('button', { name: 'Указать другой сервер' }).click();
  await page.getByPlaceholder('http://localhost:8000').fill(api.url);
  await page.getByPlaceholder('Ключ доступа').fill('not-the-key');
  await page.getByRole('button', { name: 'Войти' }).click();
  await expect(page.getByRole('alert')).toHaveText('Неверный ключ доступа');

  await signIn(page, { web, api });
  const summary = page.locator('.summary');
  const day = await apiGet<Dashboard>(api, '/api/dashboard');
  await expect(counter(page, 'без ответа')).toHaveText(String(day.mail.unanswered));
  await expect(counter(page, 'непрочитанных')).toHaveText(String(day.mail.unread));
  await expect(counter(page, 'срочных задач')).toHaveText(String(day.urgent.length));
  await expect(page.getByText(`за ${day.mail.days} дней, мне лично`)).toBeVisible();
  for (const task of day.urgent)
    await expect(summary.getByText(task.title, { exact: true })).toBeVisible();
  const now = Date.now();
  const planned = day.events.filter(
    (e) =>
      !e.optional &&
      (e.all_day || (e.end ? Date.parse(e.end) : Date.parse(e.start) + 3_600_000) >= now),
  );
  for (const event of planned) {
    await expect(page.locator('.summary-event', { hasText: event.summary }).first()).toBeVisible();
  }
  await page.screenshot({ path: testInfo.outputPath('summary-dark.png'), fullPage: true });

  await page.getByRole('button', { name: 'EN' }).click();
  await expect(page.getByRole('heading', { level: 1, name: 'Summary' })).toBeVisible();
  await expect(page.getByRole('heading', { name: "Today's plan" })).toBeVisible();
  await expect(page.locator('html')).toHaveAttribute('lang', 'en');
  await page.getByRole('button', { name: 'RU' }).click();
  await expect(page.getByRole('heading', { level: 1, name: 'Сводка' })).toBeVisible();

  await page.getByRole('button', { name: 'Светлая тема' }).click();
  await expect(page.locator('html')).toHaveAttribute('data-theme', 'light');
  await page.screenshot({ path: testInfo.outputPath('summary-light.png'), fullPage: true });
  await page.getByRole('button', { name: 'Тёмная тема' }).click();
  await expect(page.locator('html')).toHaveAttribute('data-theme', 'dark');

  // Offline: the server is gone; one task was completed meanwhile and waits in the queue.
  const done = day.urgent[0];
  await api.stop();
  await queueWrite(page, `${api.url}|${api.key.slice(-16)}`, `/api/tasks/${done.id}/status`, {
    status: 'done',
  });
  await page.reload();
  const banner = page.locator('.offline-banner');
  await expect(banner).toHaveText('Без связи — показываю локальные данные · ждут отправки: 1');
  await expect(counter(page, 'непрочитанных')).toHaveText(String(day.mail.unread));
  await expect(summary.getByText(done.title, { exact: true })).toHaveCount(0);
  await expect(counter(page, 'срочных задач')).toHaveText(String(day.urgent.length - 1));

  // Back online: the next refresh replays the queue and the banner goes away.
  await api.start();
  await page.evaluate(() => window.dispatchEvent(new Event('focus')));
  await expect(banner).toBeHidden();
  const tasks = await apiGet<{ id: string; status: string }[]>(api, '/api/tasks');
  expect(tasks.find((task) => task.id === done.id)?.status).toBe('done');
});

test('the login page looks right in both themes', async ({ page, web }, testInfo) => {
  await page.emulateMedia({ colorScheme: 'dark' });
  await page.goto(`${web.url}/login`);
  await expect(page.locator('html')).toHaveAttribute('data-theme', 'dark');
  await expect(page.getByPlaceholder('Ключ доступа')).toBeFocused();
  await page.screenshot({ path: testInfo.outputPath('login-dark.png') });
  await page.evaluate(() => localStorage.setItem('morvessa_theme', 'light'));
  await page.reload();
  await expect(page.locator('html')).toHaveAttribute('data-theme', 'light');
  await page.screenshot({ path: testInfo.outputPath('login-light.png') });
});

test('the phone layout has a tab bar and the "Ещё" sheet', async ({ page, web, api }, testInfo) => {
  await page.setViewportSize({ width: 390, height: 844 });
  await signIn(page, { web, api });
  const tabs = page.locator('nav.tabbar');
  await expect(tabs).toBeVisible();
  await expect(page.locator('aside.sidebar')).toBeHidden();
  await page.screenshot({ path: testInfo.outputPath('summary-phone.png'), fullPage: true });
  await tabs.getByRole('button', { name: 'Ещё' }).click();
  const sheet = page.getByRole('dialog', { name: 'Ещё' });
  await expect(sheet.getByRole('group', { name: 'Тема оформления' })).toBeVisible();
  await sheet.getByRole('button', { name: 'Выйти' }).click();
  await expect(page).toHaveURL(/\/login$/);
});

test('the desktop window draws its own title bar', async ({ page, web, api }, testInfo) => {
  // The shell's page global, answering no command: the page must keep working without them.
  await page.addInitScript(() => {
    Object.defineProperty(window, '__MORVESSA__', {
      value: Object.freeze({
        invoke: () => Promise.reject(new Error('Команда недоступна')),
        listen: () => () => {},
      }),
    });
  });
  await page.emulateMedia({ colorScheme: 'dark' });
  await signIn(page, { web, api });
  await expect(page.locator('html')).toHaveClass(/is-desktop/);
  const bar = page.locator('header.titlebar');
  await expect(bar).toHaveAttribute('data-drag-region');
  const box = await bar.boundingBox();
  expect(box).toMatchObject({ x: 0, y: 0, height: 52 });
  const back = await bar.getByRole('button', { name: 'Назад' }).boundingBox();
  expect(back).toMatchObject({ x: 82, width: 30, height: 30 });
  // The summary carries its own header, so the bar shows no title there; mail does.
  await expect(bar.locator('.titlebar-title')).toHaveCount(0);
  await page.locator('aside.sidebar').getByRole('link', { name: /Почта/ }).click();
  await expect(bar.locator('.titlebar-title')).toHaveText('Почта');
  await bar.getByRole('button', { name: 'Назад' }).click();
  await expect(page.getByRole('heading', { level: 1, name: 'Сводка' })).toBeVisible();
  await page.screenshot({ path: testInfo.outputPath('desktop-summary.png') });
});
