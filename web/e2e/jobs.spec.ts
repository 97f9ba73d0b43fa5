import type { Page, Request } from '@playwright/test';
import { apiSend, expect, signIn, test } from './fixtures';

const POLLED = ['/api/jobs?limit=50', '/api/jobs/index/stats', '/api/models/loaded'];

const isPoll = (request: Request) => POLLED.some((path) => request.url().endsWith(path));

async function openJobs(page: Page) {
  await page.getByRole('navigation').getByRole('link', { name: 'Операции' }).click();
  await expect(page.getByRole('heading', { level: 1, name: 'Операции' })).toBeVisible();
}

const launcher = (page: Page, type: string) => page.locator(`.jobs-launcher[data-type="${type}"]`);

test('a started mail sync runs, shows in the sidebar and the history, and finishes', async ({
  page,
  web,
  api,
}) => {
  await signIn(page, { web, api });
  await openJobs(page);
  await expect(page.locator('.jobs-stat', { hasText: 'писем доступны поиску' })).toBeVisible();
  await expect(launcher(page, 'imap_sync')).toContainText('Синхронизация почты');

  await launcher(page, 'imap_sync').getByRole('button', { name: 'Запустить' }).click();
  const card = page.locator('.job-card', { hasText: 'Синхронизация почты' }).first();
  await expect(card).toContainText('Выполняется');
  await expect(
    launcher(page, 'imap_sync').getByRole('button', { name: 'Выполняется' }),
  ).toBeDisabled();
  // The sidebar shows the same run as the page.
  await expect(page.locator('.sidebar-job', { hasText: 'Синхронизация почты' })).toBeVisible();

  // Polling every 3 s carries it to the end without a reload.
  await expect(card).toContainText('Готово', { timeout: 15_000 });
  await expect(card).toContainText('Новых писем: 2');
  await expect(card).toContainText('4 / 4');
  await expect(page.locator('.sidebar-job', { hasText: 'Синхронизация почты' })).toHaveCount(0);
  await expect(
    launcher(page, 'imap_sync').getByRole('button', { name: 'Запустить' }),
  ).toBeEnabled();
});

test('polling stops when the page is left and pauses while the window is hidden', async ({
  page,
  web,
  api,
}) => {
  await signIn(page, { web, api });
  const polls: number[] = [];
  const sidebarReads: number[] = [];
  page.on('request', (request) => {
    if (request.url().endsWith(POLLED[0])) polls.push(Date.now());
    if (request.url().endsWith('/api/jobs?limit=10')) sidebarReads.push(Date.now());
  });
  await openJobs(page);
  const openedAt = Date.now();
  await expect.poll(() => polls.length, { timeout: 8000 }).toBeGreaterThanOrEqual(3);
  // The sidebar takes the page's lists and reads nothing of its own meanwhile.
  expect(sidebarReads.filter((at) => at > openedAt + 500)).toEqual([]);

  // Hidden: nothing goes out; shown again: one round at once.
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  const hiddenAt = polls.length;
  await page.waitForTimeout(4000);
  expect(polls.length).toBe(hiddenAt);
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => false });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await expect.poll(() => polls.length, { timeout: 1000 }).toBe(hiddenAt + 1);

  await page.getByRole('navigation').getByRole('link', { name: 'Почта' }).click();
  await expect(page).toHaveURL(/\/mail$/);
  const left = polls.length;
  const others: string[] = [];
  page.on('request', (request) => {
    if (isPoll(request)) others.push(request.url());
  });
  await page.waitForTimeout(7000);
  expect(polls.length).toBe(left);
  expect(others).toEqual([]);
  // Without the page the sidebar reads the running jobs itself again.
  expect(sidebarReads.filter((at) => at > Date.now() - 7000).length).toBeGreaterThanOrEqual(1);
});

test('a refused start shows the server text; a cancelled confirmation sends nothing', async ({
  page,
  web,
  api,
}) => {
  await signIn(page, { web, api });
  const starts: string[] = [];
  page.on('request', (request) => {
    if (request.method() === 'POST' && request.url().includes('/api/jobs/'))
      starts.push(request.url());
  });
  await openJobs(page);
  const reindex = launcher(page, 'email_reindex').getByRole('button', { name: 'Запустить' });

  await reindex.click();
  const dialog = page.getByRole('dialog', { name: 'Запустить операцию?' });
  await expect(dialog).toContainText('Удалить текущий индекс и пересчитать его с нуля?');
  await dialog.getByRole('button', { name: 'Отмена' }).click();
  await expect(dialog).toHaveCount(0);
  expect(starts).toEqual([]);

  // The demo's indexing run waits in the queue, so the server refuses a full reindex.
  await expect(
    launcher(page, 'email_index').getByRole('button', { name: 'Выполняется' }),
  ).toBeDisabled();
  await reindex.click();
  await dialog.getByRole('button', { name: 'Запустить' }).click();
  await expect(page.getByRole('alert')).toContainText(
    'Сейчас идёт индексация писем — дождись её окончания и запусти снова',
  );
  expect(starts).toHaveLength(1);

  // The resync asks with the letter count and a red confirm button.
  await launcher(page, 'imap_resync').getByRole('button', { name: 'Запустить' }).click();
  await expect(dialog).toContainText(/Удалить из базы все письма \(\d+\) и скачать ящик заново\?/);
  await expect(dialog.locator('.btn-danger')).toHaveText('Запустить');
  await page.keyboard.press('Escape');
  expect(starts).toHaveLength(1);
});

test('a run that fails shows its error; the demo history shows every state', async ({
  page,
  web,
  api,
}) => {
  await signIn(page, { web, api });
  await apiSend(api, 'POST', '/api/_test/jobs/fail', {
    type: 'imap_sync',
    error: 'IMAP-сервер отклонил вход: неверный пароль',
  });
  await openJobs(page);
  for (const label of ['Выполняется', 'В очереди', 'Готово', 'Ошибка', 'Приостановлено']) {
    await expect(page.locator('.job-card .badge', { hasText: label }).first()).toBeVisible();
  }
  await launcher(page, 'imap_sync').getByRole('button', { name: 'Запустить' }).click();
  const card = page.locator('.job-card', { hasText: 'Синхронизация почты' }).first();
  await expect(card).toContainText('Ошибка', { timeout: 10_000 });
  await expect(card.locator('.job-card-error')).toHaveText(
    'IMAP-сервер отклонил вход: неверный пароль',
  );
});

test('a failing or hanging server: the page says so, polls one round at a time and recovers', async ({
  page,
  web,
  api,
}) => {
  await signIn(page, { web, api });
  let open = 0;
  let most = 0;
  const polls: number[] = [];
  page.on('request', (request) => {
    if (!request.url().endsWith(POLLED[0])) return;
    polls.push(Date.now());
    open += 1;
    most = Math.max(most, open);
  });
  const settled = (request: Request) => {
    if (request.url().endsWith(POLLED[0])) open -= 1;
  };
  page.on('requestfinished', settled);
  page.on('requestfailed', settled);
  await openJobs(page);
  await expect(page.locator('.job-card').first()).toBeVisible();

  await apiSend(api, 'POST', '/api/_test/faults', {
    path: '/api/jobs',
    status: 500,
    detail: 'База операций недоступна',
  });
  await expect(page.locator('.jobs .alert-warning')).toContainText('База операций недоступна');
  // The last history stays on screen.
  await expect(page.locator('.job-card').first()).toBeVisible();

  // Answers that take 12 s: never a second request while one is out.
  await apiSend(api, 'DELETE', '/api/_test/faults');
  await apiSend(api, 'POST', '/api/_test/faults', {
    path: '/api/jobs',
    status: 200,
    delay_ms: 12_000,
  });
  const before = polls.length;
  await page.waitForTimeout(13_000);
  expect(most).toBe(1);
  // The page gives up on a hung read after 10 s and goes on at its pace.
  expect(polls.length - before).toBeGreaterThanOrEqual(1);
  expect(polls.length - before).toBeLessThanOrEqual(3);

  await apiSend(api, 'DELETE', '/api/_test/faults');
  await expect(page.locator('.jobs .alert-warning')).toHaveCount(0, { timeout: 15_000 });
  await expect(page.locator('.job-card').first()).toBeVisible();
});
