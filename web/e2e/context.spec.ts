import { writeFile } from 'node:fs/promises';
import { expect, signIn, test } from './fixtures';
import { apiCall, openContext } from './contextHelpers';

interface Settings {
  settings: Record<string, unknown> & {
    'profile.about': string;
    'profile.context_items': { kind: string; text: string; enabled: boolean; id: string }[];
    'draft.instructions': string;
  };
}

test.describe('context: what the assistant knows', () => {
  test('edits the profile, takes a suggestion and saves everything', async ({ page, web, api }) => {
    await signIn(page, { web, api });
    await openContext(page);
    await page.getByRole('link', { name: 'Заполнить контекст →' }).click();
    const about = page.getByRole('textbox', { name: 'Обо мне' });
    await about.fill('Завуч гимназии, отвечаю за расписание.');
    await page.getByRole('combobox', { name: 'Тип нового пункта' }).selectOption('fact');
    const field = page.getByRole('textbox', { name: 'Новый пункт контекста' });
    await field.fill('  Педсовет переносится на среду  ');
    await field.press('Enter');
    await expect(
      page.getByText('Новый пункт добавлен. Нажмите «Сохранить контекст».'),
    ).toBeVisible();
    await expect(field).toHaveValue('');

    await page.getByText('Предложения из переписки').click();
    await page.getByRole('button', { name: 'Найти предложения' }).click();
    const suggestions = page.locator('.ctx-suggestion');
    // The third suggestion repeats a rule the list already has.
    await expect(suggestions).toHaveCount(2);
    await expect(suggestions.filter({ hasText: 'Андрею Викторовичу' })).toHaveCount(0);
    await suggestions
      .filter({ hasText: 'Олимпиада' })
      .getByRole('button', { name: 'Отклонить' })
      .click();
    await suggestions.getByRole('button', { name: 'Сохранить' }).click();
    await expect(
      page.getByText('Контекст сохранён. Локальный чат и черновики используют его сразу.'),
    ).toBeVisible();
    await expect(suggestions).toHaveCount(0);

    const { settings } = await apiCall<Settings>(api, '/api/settings');
    expect(settings['profile.about']).toBe('Завуч гимназии, отвечаю за расписание.');
    const texts = settings['profile.context_items'].map((item) => [item.kind, item.text]);
    expect(texts).toContainEqual(['fact', 'Педсовет переносится на среду']);
    expect(texts).toContainEqual([
      'rule',
      'Отвечать родителям в течение одного рабочего дня, даже если ответ промежуточный.',
    ]);
    const taken = settings['profile.context_items'].find((item) =>
      item.text.startsWith('Отвечать'),
    );
    expect(taken).toMatchObject({ enabled: true, source_email_id: expect.any(String) });
  });

  test('a failed save keeps every edit and says why', async ({ page, web, api }) => {
    await signIn(page, { web, api });
    await openContext(page);
    await page.route('**/api/settings', (route) =>
      route.request().method() === 'PUT'
        ? route.fulfill({
            status: 500,
            contentType: 'application/json',
            headers: { 'Access-Control-Allow-Origin': web.url },
            body: JSON.stringify({ detail: 'База настроек недоступна' }),
          })
        : route.fallback(),
    );
    const rule = page.getByRole('textbox', { name: 'Текст правила' }).first();
    await rule.fill('Новая формулировка правила');
    await page.getByRole('textbox', { name: 'Обо мне' }).fill('Мой новый текст');
    await page.getByRole('button', { name: 'Сохранить контекст' }).click();
    await expect(page.getByRole('alert')).toHaveText('Error: База настроек недоступна');
    await expect(rule).toHaveValue('Новая формулировка правила');
    await expect(page.getByRole('textbox', { name: 'Обо мне' })).toHaveValue('Мой новый текст');
    await page.unroute('**/api/settings');
    await page.getByRole('button', { name: 'Сохранить контекст' }).click();
    await expect(page.getByText('Контекст сохранён', { exact: false })).toBeVisible();
  });

  test('edits the playbook; its table of contents follows the headings', async ({
    page,
    web,
    api,
  }) => {
    await signIn(page, { web, api });
    await openContext(page);
    const card = page.locator('.ctx-playbook');
    await expect(card.locator('.ctx-toc li')).toHaveText([
      'Регистры тона',
      'Структура письма',
      'Конфиденциальность',
      'Юридические правила',
    ]);
    await card.getByRole('button', { name: 'Редактировать' }).click();
    const editor = card.getByRole('textbox', { name: 'Методичка для черновиков' });
    await editor.fill('### Только третий уровень\nтекст');
    await card.getByRole('button', { name: 'Сохранить' }).click();
    await expect(page.getByText('Методичка сохранена')).toBeVisible();
    await expect(card.getByText('Методичка не задана.')).toBeVisible();

    await card.getByRole('button', { name: 'Редактировать' }).click();
    await card.getByRole('button', { name: 'Вернуть исходную' }).click();
    const dialog = page.getByRole('dialog', { name: 'Вернуть методичку из поставки?' });
    await dialog.getByRole('button', { name: 'Вернуть' }).click();
    await expect(editor).toHaveValue(/## 1\. Регистры тона/);
    await card.getByRole('button', { name: 'Сохранить' }).click();
    await expect(card.locator('.ctx-toc li')).toHaveCount(4);
    await expect(card.getByText('4 раздела · ', { exact: false })).toBeVisible();
  });
});

test.describe('context: sample letters', () => {
  test('imports a JSONL file with broken lines and reports them', async ({ page, web, api }) => {
    await signIn(page, { web, api });
    await openContext(page);
    await page.getByText('Образцы писем').click();
    await expect(page.getByText('В корпусе 16 образцов')).toBeVisible();
    const lines = [
      '{"id":"n1","type":"greeting","text":"Добрый день!"}',
      '{"id":"n2","type":"closing","text":"Хорошего дня!"}',
      '{oops',
      '',
      '{"id":"n3"}',
      '{"id":"n4","type":"new_kind","text":"Что-то новое"}',
    ];
    const chooser = page.getByLabel('Загрузить JSONL', { exact: true }).last();
    await chooser.setInputFiles({
      name: 'samples.jsonl',
      mimeType: 'application/x-ndjson',
      buffer: Buffer.from(lines.join('\n')),
    });
    const dialog = page.getByRole('dialog', { name: 'В корпусе уже есть письма' });
    await expect(dialog).toContainText(
      'Сейчас в нём 16. Заменить их загружаемыми или добавить к ним?',
    );
    await dialog.getByRole('button', { name: 'Добавить' }).click();
    await expect(
      page.getByText(
        'Загружено 3, всего в корпусе 19, пропущено без id/text: 1, нечитаемых строк: 1',
      ),
    ).toBeVisible();
    await expect(page.getByText('В корпусе 19 образцов')).toBeVisible();
    await expect(page.locator('.ctx-badges .badge', { hasText: '1 new_kind' })).toBeVisible();

    // The same file can be chosen again; replacing leaves only its rows.
    await chooser.setInputFiles({
      name: 'samples.jsonl',
      mimeType: 'application/x-ndjson',
      buffer: Buffer.from(lines.join('\n')),
    });
    await dialog.getByRole('button', { name: 'Заменить' }).click();
    await expect(page.getByText('В корпусе 3 образца')).toBeVisible();
  });

  test('importing into an empty corpus asks nothing and adds', async ({ page, web, api }) => {
    await apiCall(api, '/api/_test/faults', {
      method: 'POST',
      body: {
        path: '/api/exemplars/stats',
        method: 'GET',
        body: { total: 0, by_type: {} },
        times: 1,
      },
    });
    await signIn(page, { web, api });
    await openContext(page);
    await page.getByText('Образцы писем').click();
    await expect(page.getByText('Корпус пуст.')).toBeVisible();
    const sent = page.waitForRequest(/\/api\/exemplars\/import/);
    await page
      .getByLabel('Загрузить JSONL', { exact: true })
      .last()
      .setInputFiles({
        name: 'one.jsonl',
        mimeType: 'application/x-ndjson',
        buffer: Buffer.from('{"id":"z1","text":"Добрый день!"}\n'),
      });
    expect((await sent).url()).toContain('replace=false');
    await expect(page.getByRole('dialog')).toHaveCount(0);
    await expect(page.getByText('Загружено 1, всего в корпусе 17')).toBeVisible();
  });

  test('refuses files that are not text or far too large, losing nothing', async ({
    page,
    web,
    api,
  }) => {
    await signIn(page, { web, api });
    await openContext(page);
    await page.getByText('Образцы писем').click();
    const chooser = page.getByLabel('Загрузить JSONL', { exact: true }).last();
    await chooser.setInputFiles({
      name: 'photo.txt',
      mimeType: 'image/png',
      buffer: Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 0x0d, 0x31]),
    });
    await expect(page.getByRole('alert')).toHaveText('В файле не нашлось ни одной JSON-строки');
    const huge = test.info().outputPath('huge.jsonl');
    await writeFile(huge, Buffer.alloc(50 * 1024 * 1024, 0x20));
    await chooser.setInputFiles(huge);
    await expect(page.getByRole('alert')).toHaveText('Файл больше 20 МБ: разделите его на части');
    await expect(page.getByText('В корпусе 16 образцов')).toBeVisible();
  });
});

test.describe('context: answers the page cannot use', () => {
  test('each section reports its own wrong or failed answers; the others work', async ({
    page,
    web,
    api,
  }) => {
    const fault = (body: Record<string, unknown>) =>
      apiCall(api, '/api/_test/faults', { method: 'POST', body });
    await fault({
      path: '/api/context/corpus/stats',
      method: 'GET',
      body: { documents: 'много' },
      times: 1,
    });
    await fault({ path: '/api/context/training/stats', method: 'GET', body: [1, 2, 3] });
    await fault({ path: '/api/context/adapters', method: 'GET', status: 500, detail: 'Сбой' });
    await signIn(page, { web, api });
    await openContext(page);
    const wrongShape = 'Error: Сервер прислал ответ в неожиданном виде';
    await expect(page.locator('.ctx-corpus').getByRole('alert')).toHaveText(wrongShape);
    await expect(page.locator('.ctx-dataset').getByRole('alert')).toHaveText(wrongShape);
    await expect(
      page.locator('.ctx-adapters').getByText('Ошибка сервера (HTTP 500)'),
    ).toBeVisible();
    await expect(page.getByRole('textbox', { name: 'Обо мне' })).toBeVisible();
    await expect(page.locator('.ctx-playbook .ctx-toc li')).toHaveCount(4);
    // The next poll of the corpus succeeds and takes its error away.
    await expect(page.locator('.ctx-corpus').getByRole('alert')).toHaveCount(0, {
      timeout: 10_000,
    });
    await expect(page.locator('.ctx-dataset').getByRole('alert')).toHaveText(wrongShape);
  });

  test('settings of the wrong shape leave only the header and the error', async ({
    page,
    web,
    api,
  }) => {
    await apiCall(api, '/api/_test/faults', {
      method: 'POST',
      body: { path: '/api/settings', method: 'GET', body: { settings: 'нет' } },
    });
    await signIn(page, { web, api });
    await page.getByRole('link', { name: 'Мой контекст' }).first().click();
    await expect(page.getByRole('heading', { level: 1, name: 'Мой контекст' })).toBeVisible();
    await expect(page.getByRole('alert')).toHaveText(
      'Error: Сервер прислал ответ в неожиданном виде',
    );
    await expect(page.locator('.ctx-section')).toHaveCount(0);
  });
});
