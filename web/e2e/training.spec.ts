import type { Page } from '@playwright/test';
import { expect, signIn, test } from './fixtures';
import { apiCall, openContext } from './contextHelpers';
import type { AssistantServer } from './servers';

const adapters = (page: Page) => page.locator('.ctx-adapters');
const dataset = (page: Page) => page.locator('.ctx-dataset');

async function shortenJobs(api: AssistantServer, extra: Record<string, unknown> = {}) {
  await apiCall(api, '/api/_test/context', {
    method: 'POST',
    body: {
      durations_ms: { adapter_train: 2500, training_dataset: 1500, adapter_runtime: 1500 },
      ...extra,
    },
  });
}

test.describe('style training', () => {
  test('trains a run and follows it to its comparisons', async ({ page, web, api }) => {
    await shortenJobs(api);
    await apiCall(api, '/api/_test/context', {
      method: 'POST',
      body: { durations_ms: { adapter_train: 16_000 } },
    });
    await signIn(page, { web, api });
    await openContext(page);
    const card = adapters(page);
    await card.getByRole('combobox', { name: 'Эпохи' }).selectOption('2');
    await expect(card.getByText(/До отбора: \d+ × 2 = \d+ шагов\./)).toBeVisible();
    await card.getByRole('combobox', { name: 'Объём' }).selectOption('limit');
    const limit = card.getByRole('spinbutton', { name: 'Лимит пар' });
    await limit.fill('19');
    await expect(
      card.getByText('Укажите целое число от 20 до 2000 или выберите всю выборку.'),
    ).toBeVisible();
    await expect(card.getByRole('button', { name: 'Обучить и сравнить' })).toBeDisabled();
    await limit.fill('20');
    await expect(card.getByText('До отбора: 20 × 2 = 40 шагов.', { exact: false })).toBeVisible();
    await card.getByRole('button', { name: 'Обучить и сравнить' }).click();

    const history = card.getByRole('combobox', { name: /История адаптеров · 3/ });
    await expect(history).toBeVisible();
    await expect(card.locator('.ctx-run')).toContainText('По переписке');
    await expect(
      card.getByRole('button', { name: 'Сохранить веса и приостановить' }),
    ).toBeVisible();
    // While it trains, its steps move with every overview.
    const seen = new Set<string>();
    await expect
      .poll(
        async () => {
          const line = (await card.locator('.ctx-run > p').first().textContent()) ?? '';
          const steps = /Обучение · (\d+)\/40/.exec(line)?.[1];
          if (steps) seen.add(steps);
          return seen.size;
        },
        { timeout: 20_000 },
      )
      .toBeGreaterThan(1);
    await expect(card.locator('.ctx-run')).toContainText('Готово · 40/40 · Эпохи: 2', {
      timeout: 30_000,
    });
    await expect(card.getByText('Сравнить ответы · Оценено: 0/4')).toBeVisible();
    await expect(
      card.getByRole('button', { name: 'Использовать этот стиль в ответах' }),
    ).toBeDisabled();
    await expect(card.getByRole('button', { name: 'Обучить и сравнить' })).toBeEnabled();
  });

  test('rates every pair, switches the style on and back off', async ({ page, web, api }) => {
    await signIn(page, { web, api });
    await openContext(page);
    const card = adapters(page);
    const history = card.getByRole('combobox', { name: /История адаптеров/ });
    const ready = await history.locator('option', { hasText: '· Готово' }).getAttribute('value');
    await history.selectOption(ready as string);
    const use = card.getByRole('button', { name: 'Использовать этот стиль в ответах' });
    await expect(use).toBeDisabled();
    await card.getByText('Сравнить ответы · Оценено: 2/4').click();
    for (const example of [3, 4]) {
      const block = card.locator('.ctx-comparison', { hasText: `Пример ${example} · Ждёт оценки` });
      await block.locator('summary').first().click();
      await block.getByRole('button', { name: 'Обе не подходят' }).click();
      await expect(
        card.locator('.ctx-comparison summary', { hasText: `Пример ${example} · Обе не подходят` }),
      ).toBeVisible();
    }
    await expect(card.getByText('Сравнить ответы · Оценено: 4/4')).toBeVisible();
    await expect(use).toBeEnabled();
    await use.click();
    await expect(
      card.getByText(`Подключён мой стиль: ${(ready as string).slice(0, 8)}`),
    ).toBeVisible();
    await expect(card.getByRole('button', { name: 'Сначала отключите стиль' })).toBeDisabled();
    await card.getByRole('button', { name: 'Вернуть обычную модель' }).click();
    await expect(card.getByText('Подключён мой стиль', { exact: false })).toHaveCount(0);
    const overview = await apiCall<{ active_id: string | null }>(api, '/api/context/adapters');
    expect(overview.active_id).toBeNull();
  });

  test('deletes a run that is not in use after asking', async ({ page, web, api }) => {
    await signIn(page, { web, api });
    await openContext(page);
    const card = adapters(page);
    const history = card.getByRole('combobox', { name: /История адаптеров · 2/ });
    const paused = await history
      .locator('option', { hasText: '· Приостановлено' })
      .getAttribute('value');
    await history.selectOption(paused as string);
    await card.getByRole('button', { name: 'Удалить адаптер' }).click();
    const dialog = page.getByRole('dialog', { name: 'Удалить адаптер?' });
    await expect(dialog).toContainText((paused as string).slice(0, 8));
    await dialog.getByRole('button', { name: 'Удалить' }).click();
    await expect(card.getByRole('combobox', { name: /История адаптеров · 1/ })).toBeVisible();
    await expect(card.locator('.ctx-run')).toContainText('Готово');
    const overview = await apiCall<{ runs: { id: string }[] }>(api, '/api/context/adapters');
    expect(overview.runs.map((run) => run.id)).not.toContain(paused);
  });

  test('a failing run shows its error and continues from saved weights', async ({
    page,
    web,
    api,
  }) => {
    await shortenJobs(api, { fail_next_run: true });
    await signIn(page, { web, api });
    await openContext(page);
    const card = adapters(page);
    await card.getByRole('button', { name: 'Обучить и сравнить' }).click();
    await expect(card.locator('.ctx-run').getByRole('alert')).toContainText('Не хватило памяти', {
      timeout: 20_000,
    });
    await card.getByRole('button', { name: 'Продолжить с сохранённых весов' }).click();
    await expect(card.locator('.ctx-run')).toContainText('Готово', { timeout: 20_000 });
  });

  test('a run that cannot be loaded says so and tries again by itself', async ({
    page,
    web,
    api,
  }) => {
    let refusals = 2;
    await page.route(/\/api\/context\/adapters\/[0-9a-f-]{36}$/, (route) => {
      if (refusals === 0) return route.fallback();
      refusals -= 1;
      return route.fulfill({
        status: 503,
        contentType: 'application/json',
        headers: { 'Access-Control-Allow-Origin': web.url },
        body: JSON.stringify({ detail: 'Недоступно' }),
      });
    });
    await signIn(page, { web, api });
    await openContext(page);
    const card = adapters(page);
    await expect(card.getByText('Ошибка сервера (HTTP 503)')).toBeVisible();
    await expect(card.getByText('Автоповтор через 5 секунд.')).toBeVisible();
    await card.getByRole('button', { name: 'Обновить сейчас' }).click();
    await expect(card.locator('.ctx-run')).toBeVisible({ timeout: 15_000 });
    await expect(card.getByText('Ошибка сервера (HTTP 503)')).toHaveCount(0);
  });

  test('an excluded thread makes the dataset stale until it is prepared again', async ({
    page,
    web,
    api,
  }) => {
    await shortenJobs(api);
    await signIn(page, { web, api });
    await openContext(page);
    const card = dataset(page);
    await card.locator('.ctx-examples > summary').click();
    const examples = card.locator('.ctx-example');
    await expect(examples).toHaveCount(5);
    await card.getByRole('button', { name: /^Обучение · \d+$/ }).click();
    await expect(examples.first()).toBeVisible();
    await examples.first().getByRole('button', { name: 'Исключить цепочку из обучения' }).click();
    await expect(card.getByText('Корпус изменился: подготовьте выборку заново.')).toBeVisible();
    await expect(examples).toHaveCount(0);
    await expect(adapters(page).getByRole('button', { name: 'Обучить и сравнить' })).toBeDisabled();
    await card.getByRole('button', { name: 'Подготовить выборку' }).click();
    await expect(card.getByText('Выборка готова', { exact: false })).toBeVisible({
      timeout: 15_000,
    });
    await expect(card.getByText('Корпус изменился', { exact: false })).toHaveCount(0);
    await expect(adapters(page).getByRole('button', { name: 'Обучить и сравнить' })).toBeEnabled();
  });

  test('prepares the runtime first when it is missing', async ({ page, web, api }) => {
    await shortenJobs(api, { runtime_ready: false });
    await signIn(page, { web, api });
    await openContext(page);
    const card = adapters(page);
    await card.getByRole('button', { name: 'Подготовить среду MLX' }).click();
    await expect(card.getByRole('button', { name: 'Подготовить среду MLX' })).toBeDisabled();
    await expect(card.getByRole('button', { name: 'Обучить и сравнить' })).toBeVisible({
      timeout: 15_000,
    });
  });

  test('the teacher sends a pair only after consent and adds it to training', async ({
    page,
    web,
    api,
  }) => {
    await signIn(page, { web, api });
    await openContext(page);
    const card = adapters(page);
    await card.getByRole('combobox', { name: 'Режим обучения' }).selectOption('teacher');
    await expect(card.getByRole('button', { name: 'Обучить и сравнить' })).toBeDisabled();
    const panel = card.locator('.ctx-teacher');
    await panel.locator('summary').first().click();
    await expect(panel.locator('summary').first()).toHaveText('Облачный учитель · Polza.ai · 0/5');
    await panel.getByRole('button', { name: 'Подготовить предпросмотр' }).click();
    await expect(
      panel.getByText('За 1 млн токенов, вход / выход · 27.50 / 110.00 ₽'),
    ).toBeVisible();
    await expect(panel.getByText('≈ 0.04 ₽', { exact: false })).toBeVisible();
    const send = panel.getByRole('button', { name: 'Отправить один пример · платно' });
    await expect(send).toBeDisabled();
    await panel.getByRole('checkbox').check();
    await send.click();
    await panel.getByRole('button', { name: 'Добавить в обучение' }).click();
    await expect(panel.locator('summary').first()).toHaveText('Облачный учитель · Polza.ai · 1/5');
    await expect(panel.getByRole('button', { name: 'Пропустить · 2' })).toBeVisible();
    await expect(card.getByRole('button', { name: 'Обучить и сравнить' })).toBeEnabled();
  });

  test('an overview that never answers times out after 20 seconds and is asked again', async ({
    page,
    web,
    api,
  }) => {
    test.setTimeout(90_000);
    await apiCall(api, '/api/_test/faults', {
      method: 'POST',
      body: { path: '/api/context/adapters', method: 'GET', delay_ms: 60_000, times: 1 },
    });
    await signIn(page, { web, api });
    await openContext(page);
    const card = adapters(page);
    await expect(card.getByText('Загружаем историю обучения…')).toBeVisible();
    await expect(card.getByText('Сервер не ответил за 20 секунд.')).toBeVisible({
      timeout: 30_000,
    });
    await expect(card.getByRole('combobox', { name: /История адаптеров/ })).toBeVisible({
      timeout: 15_000,
    });
  });

  test('downloads the dataset', async ({ page, web, api }) => {
    await signIn(page, { web, api });
    await openContext(page);
    const download = page.waitForEvent('download');
    await dataset(page).getByRole('button', { name: 'Скачать выборку' }).click();
    expect((await download).suggestedFilename()).toBe('morvessa-training.zip');
  });
});
