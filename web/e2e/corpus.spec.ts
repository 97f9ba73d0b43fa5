import type { Page } from '@playwright/test';
import { expect, signIn, test } from './fixtures';
import { apiCall, openContext } from './contextHelpers';

interface Stats {
  qualification_counts: Record<string, number>;
  technical_count: number;
}
interface Row {
  id: string;
  title: string;
}
interface Settings {
  settings: Record<string, unknown>;
}
interface Document extends Row {
  analysis: string;
  updated_at: string;
  reviewed: boolean;
}

const card = (page: Page) => page.locator('.ctx-corpus');
const rows = (page: Page) => page.locator('.ctx-rows .ctx-row');
const article = (page: Page) => page.locator('article.ctx-document');

test.describe('correspondence corpus', () => {
  test('pages through a queue, searches, confirms and excludes a document', async ({
    page,
    web,
    api,
  }) => {
    const stats = await apiCall<Stats>(api, '/api/context/corpus/stats');
    const eligible = stats.qualification_counts.eligible;
    const { items } = await apiCall<{ items: Document[] }>(
      api,
      '/api/context/corpus?state=eligible&limit=20',
    );
    const target = items.find((item) => !item.reviewed) as Document;
    await signIn(page, { web, api });
    await openContext(page);
    const queues = page.getByRole('group', { name: 'Очереди обработки' });
    await expect(queues.getByRole('button', { pressed: true })).toHaveText(
      `Подходит для обучения · ${eligible}`,
    );
    await expect(queues.getByRole('button', { name: /Нужен повтор обработки/ })).toHaveText(
      `Нужен повтор обработки · ${stats.technical_count}`,
    );
    await expect(rows(page)).toHaveCount(20);
    await expect(page.locator('#context-correspondence .ctx-pager span')).toHaveText(
      `1–20 / ${eligible}`,
    );
    await page.locator('#context-correspondence').getByRole('button', { name: 'Дальше' }).click();
    await expect(page.locator('#context-correspondence .ctx-pager span')).toHaveText(
      `21–${Math.min(40, eligible)} / ${eligible}`,
    );

    // A search starts again from the first page.
    await card(page).getByRole('searchbox', { name: 'Поиск по теме цепочки' }).fill(target.title);
    await expect(page.locator('#context-correspondence .ctx-pager')).toHaveCount(0);
    await expect(rows(page).first()).toContainText(target.title);

    await rows(page).first().click();
    await expect(article(page).getByRole('heading', { level: 3 })).toHaveText(target.title);
    await article(page).getByRole('button', { name: 'Подтвердить разбор' }).click();
    await expect(article(page).getByRole('button', { name: 'Снять подтверждение' })).toBeVisible();
    await expect(rows(page).first()).toContainText('Разбор подтверждён мной');
    await article(page).getByRole('button', { name: 'Исключить из корпуса' }).click();
    await expect(article(page).getByRole('button', { name: 'Вернуть в корпус' })).toBeVisible();
    await expect(article(page).getByRole('button', { name: 'Повторить обработку' })).toBeDisabled();

    const download = page.waitForEvent('download');
    await article(page).getByRole('button', { name: 'Скачать MD' }).click();
    expect((await download).suggestedFilename()).toMatch(/^[0-9a-f-]+\.md$/);
  });

  test('a failed document cannot be confirmed and is processed again', async ({
    page,
    web,
    api,
  }) => {
    await signIn(page, { web, api });
    await openContext(page);
    await page.getByRole('button', { name: /^Нужен повтор обработки · / }).click();
    await rows(page).first().click();
    await expect(article(page).getByRole('alert')).toBeVisible();
    await expect(article(page).getByRole('button', { name: 'Подтвердить разбор' })).toHaveCount(0);
    await article(page).getByRole('button', { name: 'Повторить обработку' }).click();
    await expect(
      page.getByText('Повтор запущен. Обновите документ после завершения обработки.'),
    ).toBeVisible();
  });

  test('an edit made elsewhere meanwhile never loses the user’s text', async ({
    page,
    web,
    api,
  }) => {
    const [row] = (
      await apiCall<{ items: Row[] }>(api, '/api/context/corpus?state=eligible&limit=1')
    ).items;
    await signIn(page, { web, api });
    await openContext(page);
    await rows(page).filter({ hasText: row.title }).first().click();
    await article(page).getByRole('button', { name: 'Редактировать наблюдения' }).click();
    const editor = article(page).getByRole('textbox', { name: 'Наблюдения о переписке' });
    await editor.fill('## Мои наблюдения\n\n- Пишу коротко и по делу.');
    await apiCall(api, `/api/_test/context/corpus/${row.id}/edit`, {
      method: 'POST',
      body: { note: '- Дописано на телефоне.' },
    });
    await article(page).getByRole('button', { name: 'Сохранить правки' }).click();
    await expect(page.getByRole('alert').first()).toContainText(
      'Документ изменился после загрузки',
    );
    await expect(editor).toHaveValue('## Мои наблюдения\n\n- Пишу коротко и по делу.');
    const theirs = article(page).getByRole('region', { name: 'Более новая версия на сервере' });
    await expect(theirs).toContainText('Дописано на телефоне.');

    await article(page).getByRole('button', { name: 'Сохранить правки' }).click();
    await expect(editor).toHaveCount(0);
    await expect(article(page).getByRole('heading', { name: 'Мои наблюдения' })).toBeVisible();
    const saved = await apiCall<Document>(api, `/api/context/corpus/${row.id}`);
    expect(saved.analysis).toBe('## Мои наблюдения\n\n- Пишу коротко и по делу.');
  });

  test('a change of flags meanwhile is saved over without asking', async ({ page, web, api }) => {
    const [row] = (
      await apiCall<{ items: Row[] }>(api, '/api/context/corpus?state=eligible&limit=1')
    ).items;
    await signIn(page, { web, api });
    await openContext(page);
    await rows(page).filter({ hasText: row.title }).first().click();
    await article(page).getByRole('button', { name: 'Редактировать наблюдения' }).click();
    await article(page).getByRole('textbox', { name: 'Наблюдения о переписке' }).fill('Коротко.');
    const doc = await apiCall<Document>(api, `/api/context/corpus/${row.id}`);
    await apiCall(api, `/api/context/corpus/${row.id}`, {
      method: 'PATCH',
      body: { expected_updated_at: doc.updated_at, reviewed: !doc.reviewed },
    });
    await article(page).getByRole('button', { name: 'Сохранить правки' }).click();
    await expect(article(page).getByRole('textbox')).toHaveCount(0);
    await expect(article(page).locator('.ctx-markdown').getByText('Коротко.')).toBeVisible();
    expect((await apiCall<Document>(api, `/api/context/corpus/${row.id}`)).analysis).toBe(
      'Коротко.',
    );
  });

  test('a link to a letter in the observations opens inside the application', async ({
    page,
    web,
    api,
  }) => {
    await signIn(page, { web, api });
    await openContext(page);
    await rows(page).first().click();
    await article(page).getByRole('link', { name: 'Мой ответ' }).click();
    await expect(page).toHaveURL(/\/mail\/[0-9a-f-]+$/);
    expect(page.context().pages()).toHaveLength(1);
  });

  test('starts and pauses the corpus job, switches the daily run, downloads the ZIP', async ({
    page,
    web,
    api,
  }) => {
    await signIn(page, { web, api });
    await openContext(page);
    const corpus = card(page);
    await corpus.getByRole('button', { name: 'Продолжить / обновить корпус' }).click();
    await expect(
      corpus.getByText(
        'Обработка запущена. Можно закрыть страницу; прогресс сохраняется на сервере.',
      ),
    ).toBeVisible();
    await expect(
      corpus.getByRole('button', { name: 'Продолжить / обновить корпус' }),
    ).toBeDisabled();
    await corpus.getByRole('button', { name: 'Пауза после текущей части' }).click();
    await expect(corpus.getByText(/^Сборка приостановлена после текущей части/)).toBeVisible();
    await expect(corpus.getByRole('button', { name: 'Пауза после текущей части' })).toHaveCount(0);

    const daily = corpus.getByRole('checkbox', { name: /Дополнять корпус ежедневно/ });
    await daily.check();
    await expect
      .poll(
        async () => (await apiCall<Settings>(api, '/api/settings')).settings['corpus.auto_enabled'],
      )
      .toBe(true);

    const download = page.waitForEvent('download');
    await corpus.getByRole('button', { name: 'Скачать ZIP' }).click();
    expect((await download).suggestedFilename()).toBe('morvessa-correspondence.zip');
  });

  test('a refused download shows the server’s reason', async ({ page, web, api }) => {
    await apiCall(api, '/api/_test/faults', {
      method: 'POST',
      body: {
        path: '/api/context/corpus/export',
        status: 422,
        detail: 'Проверенных документов пока нет',
      },
    });
    await signIn(page, { web, api });
    await openContext(page);
    await card(page).getByRole('button', { name: 'Скачать ZIP' }).click();
    await expect(card(page).getByRole('alert')).toHaveText(
      'Error: Проверенных документов пока нет',
    );
  });
});
