import type { Page } from '@playwright/test';
import { apiGet, apiSend, expect, signIn, test } from './fixtures';

interface Stats {
  incoming: number;
  total: number;
  hidden: number;
}

interface Pair {
  source_email_id: string;
  hidden: boolean;
}

interface Incoming {
  id: string;
  paired: boolean;
  from_addr: string;
}

async function openCases(page: Page) {
  await page.getByRole('navigation').getByRole('link', { name: 'Обращения' }).click();
  await expect(page.getByRole('heading', { level: 1, name: 'Обращения' })).toBeVisible();
}

const figure = (page: Page, caption: string) =>
  page.locator('.cases-stat', { hasText: caption }).locator('.cases-stat-value');

test('the incoming tab pages by 100 until every request is shown', async ({ page, web, api }) => {
  const { incoming } = await apiGet<Stats>(api, '/api/cases/stats');
  await apiSend(api, 'POST', '/api/_test/cases', { count: 250 - incoming });
  await signIn(page, { web, api });
  await openCases(page);

  await expect(page.getByRole('tab', { name: 'Все обращения · 250' })).toHaveAttribute(
    'aria-selected',
    'true',
  );
  await expect(figure(page, 'получено обращений')).toHaveText('250');
  await expect(figure(page, 'откуда приходят')).toHaveText('info@gimn12-zar.ru');
  const rows = page.locator('.cases-request');
  await expect(rows).toHaveCount(100);
  const more = page.getByRole('button', { name: 'Показать ещё' });
  await more.click();
  await expect(rows).toHaveCount(200);
  await more.click();
  await expect(rows).toHaveCount(250);
  await expect(more).toHaveCount(0);
  await expect(
    new Set(await rows.evaluateAll((links) => links.map((l) => l.dataset.id))).size,
  ).toBe(250);

  // A request opens as its letter.
  const first = rows.first();
  const id = await first.getAttribute('data-id');
  await expect(first).toContainText('Без найденного ответа');
  await first.click();
  await expect(page).toHaveURL(new RegExp(`/mail/${id}$`));
});

test('a pair switched off dims at once, counts after the figures reload, and stays off on the server', async ({
  page,
  web,
  api,
}) => {
  await signIn(page, { web, api });
  await openCases(page);
  await page.getByRole('tab', { name: /Примеры ответов · \d+/ }).click();
  const pair = page.locator('.cases-pair:not(.is-hidden)').first();
  const id = (await pair.getAttribute('data-id'))!;
  const row = page.locator(`.cases-pair[data-id="${id}"]`);
  await expect(figure(page, 'выключено вручную')).toHaveText('4');

  // Opening shows both texts; opening another closes the first.
  await row.locator('.cases-pair-title').click();
  await expect(row.getByRole('heading', { name: 'Обращение' })).toBeVisible();
  await expect(row.getByRole('heading', { name: 'Мой ответ' })).toBeVisible();
  await page.locator('.cases-pair-title').nth(1).click();
  await expect(row.getByRole('heading', { name: 'Обращение' })).toHaveCount(0);

  await row.getByRole('button', { name: 'Убрать' }).click();
  await expect(row).toHaveClass(/is-hidden/);
  await expect(figure(page, 'выключено вручную')).toHaveText('5');
  const held = await apiGet<Pair[]>(api, '/api/cases?limit=200');
  expect(held.find((p) => p.source_email_id === id)?.hidden).toBe(true);

  await page.reload();
  await page.getByRole('tab', { name: /Примеры ответов/ }).click();
  await expect(row).toHaveClass(/is-hidden/);
  await row.getByRole('button', { name: 'Вернуть' }).click();
  await expect(row).not.toHaveClass(/is-hidden/);
  await expect(figure(page, 'выключено вручную')).toHaveText('4');
});

test('a switch the server refuses shows its text and the page reads the truth again', async ({
  page,
  web,
  api,
}) => {
  await signIn(page, { web, api });
  await openCases(page);
  await page.getByRole('tab', { name: /Примеры ответов/ }).click();
  const id = (await page.locator('.cases-pair:not(.is-hidden)').first().getAttribute('data-id'))!;
  await apiSend(api, 'POST', '/api/_test/faults', {
    method: 'POST',
    path: '/api/cases/',
    status: 503,
    detail: 'База обращений сейчас пересобирается',
  });
  const row = page.locator(`.cases-pair[data-id="${id}"]`);
  await row.getByRole('button', { name: 'Убрать' }).click();
  await expect(page.getByRole('alert')).toHaveText('База обращений сейчас пересобирается');
  // After the reload the row is as the server holds it: still on.
  await expect(row).not.toHaveClass(/is-hidden/);
  await expect(row.getByRole('button', { name: 'Убрать' })).toBeVisible();
  await expect(page.getByRole('alert')).toBeVisible();
});

test('a rebuild runs in the jobs display and brings a newly answered request into the base', async ({
  page,
  web,
  api,
}) => {
  const requests = await apiGet<Incoming[]>(api, '/api/cases/incoming');
  const open = requests.find((r) => !r.paired)!;
  const form = new FormData();
  form.set('to', open.from_addr);
  form.set(
    'body',
    'Добрый день! Перевод возможен со следующей четверти: в 6А есть свободные места. Заявление я передала директору, ответ будет до пятницы.',
  );
  const sent = await fetch(`${api.url}/api/emails/${open.id}/send`, {
    method: 'POST',
    headers: { Authorization: `Bearer ${api.key}` },
    body: form,
  });
  expect(sent.ok).toBe(true);

  await signIn(page, { web, api });
  await openCases(page);
  const tab = page.getByRole('tab', { name: /Примеры ответов/ });
  await expect(tab).toHaveText('Примеры ответов · 92');
  await tab.click();
  await page.getByRole('button', { name: 'Пересобрать примеры' }).click();
  await expect(
    page.getByRole('link', { name: 'Операция запущена — посмотреть ход' }),
  ).toHaveAttribute('href', '/jobs');
  const run = page.locator('.cases-rebuild .job-card');
  await expect(run).toContainText('Сборка базы обращений');
  await expect(run).toContainText('Выполняется');
  await expect(run).toContainText('Готово', { timeout: 20_000 });
  await expect(tab).toHaveText('Примеры ответов · 93');
  await expect(page.locator(`.cases-pair[data-id="${open.id}"]`)).toBeVisible();
  // The link stays until the page is left.
  await expect(
    page.getByRole('link', { name: 'Операция запущена — посмотреть ход' }),
  ).toBeVisible();
});

test.describe('answers the page cannot use', () => {
  test('a failed read shows its text and empty lists', async ({ page, web, api }) => {
    await signIn(page, { web, api });
    await apiSend(api, 'POST', '/api/_test/faults', {
      path: '/api/cases/stats',
      status: 500,
      detail: 'Нет связи с почтовой базой',
    });
    await openCases(page);
    await expect(page.getByRole('alert')).toHaveText('Нет связи с почтовой базой');
    await expect(page.getByText('Обращений пока нет')).toBeVisible();
    await page.getByRole('tab', { name: 'Примеры ответов' }).click();
    await expect(page.getByText('База пуста')).toBeVisible();
  });

  test('a list of the wrong shape is reported, not drawn half', async ({ page, web, api }) => {
    await signIn(page, { web, api });
    await page.route('**/api/cases?limit=200', (route) =>
      route.fulfill({
        status: 200,
        contentType: 'application/json',
        headers: { 'Access-Control-Allow-Origin': web.url },
        body: JSON.stringify({ pairs: [] }),
      }),
    );
    await openCases(page);
    await expect(page.getByRole('alert')).toHaveText('Сервер прислал обращения в неожиданном виде');
  });
});
