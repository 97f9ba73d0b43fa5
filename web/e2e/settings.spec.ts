import type { Page, Request } from '@playwright/test';
import { apiGet, expect, signIn, test } from './fixtures';
import type { AssistantServer } from './servers';

type Settings = Record<string, unknown>;

const settingsOf = async (api: AssistantServer) =>
  (await apiGet<{ settings: Settings }>(api, '/api/settings')).settings;

async function apiSend(api: AssistantServer, method: string, path: string, body: unknown) {
  const response = await fetch(`${api.url}${path}`, {
    method,
    headers: { Authorization: `Bearer ${api.key}`, 'Content-Type': 'application/json' },
    body: JSON.stringify(body),
  });
  if (!response.ok) throw new Error(`${method} ${path}: ${response.status}`);
}

const armFault = (api: AssistantServer, method: string, path: string, detail: string) =>
  apiSend(api, 'POST', '/api/_test/faults', { method, path, status: 503, detail, times: 1 });

async function openSettings(page: Page) {
  await page.getByRole('link', { name: 'Настройки' }).first().click();
  await expect(page.getByRole('heading', { level: 1, name: 'Настройки' })).toBeVisible();
  await expect(page.getByRole('region', { name: 'Модели и синхронизация' })).toBeVisible();
}

/** The bodies of the PUT /api/settings requests the page sends from now on. */
function settingsPuts(page: Page): Settings[] {
  const bodies: Settings[] = [];
  page.on('request', (request: Request) => {
    if (request.method() === 'PUT' && new URL(request.url()).pathname === '/api/settings')
      bodies.push(request.postDataJSON() as Settings);
  });
  return bodies;
}

test.beforeEach(async ({ page, web, api }) => {
  await signIn(page, { web, api });
  await openSettings(page);
});

test('the models card sends only what changed, keeps its limits, and the server holds it', async ({
  page,
  api,
}) => {
  const puts = settingsPuts(page);
  const card = page.getByRole('region', { name: 'Модели и синхронизация' });
  const save = card.getByRole('button', { name: 'Сохранить' });

  await save.click();
  await expect(page.getByRole('status').filter({ hasText: 'Настройки сохранены' })).toBeVisible();
  expect(puts.at(-1)).toEqual({});

  const topK = card.getByLabel(/Писем в контексте ответа/);
  await topK.fill('31');
  await save.click();
  expect(await topK.evaluate((el: HTMLInputElement) => el.validationMessage)).toBe('Не больше 30');
  const boost = card.getByLabel(/Вес исходящих в поиске/);
  await topK.fill('12');
  await boost.fill('1.25');
  await save.click();
  expect(await boost.evaluate((el: HTMLInputElement) => el.validationMessage)).toBe('Шаг 0.1');
  expect(puts).toHaveLength(1);

  await boost.fill('2.3');
  await card.getByLabel(/^Чат/).selectOption('llama3.1:8b');
  await card.getByLabel(/Эмбеддинги/).selectOption('qwen2.5:7b');
  await expect(card.getByText(/весь архив придётся переиндексировать/)).toBeVisible();
  await card.getByLabel(/Автоматически проверять почту/).uncheck();
  await expect(card.getByLabel(/Интервал проверки/)).toHaveCount(0);
  await save.click();
  await expect(card.getByText(/весь архив придётся переиндексировать/)).toHaveCount(0);
  expect(puts.at(-1)).toEqual({
    'rag.top_k': 12,
    'rag.sent_boost': 2.3,
    'ollama.chat_model': 'llama3.1:8b',
    'ollama.embed_model': 'qwen2.5:7b',
    'sync.enabled': false,
  });
  const held = await settingsOf(api);
  expect([held['rag.top_k'], held['ollama.chat_model'], held['sync.enabled']]).toEqual([
    12,
    'llama3.1:8b',
    false,
  ]);
});

test('a failed save shows the server text and keeps the edits of every card', async ({
  page,
  api,
}) => {
  const mailboxes = page.getByRole('region', { name: 'Общие ящики с обращениями' });
  const models = page.getByRole('region', { name: 'Модели и синхронизация' });
  await models.getByLabel(/Кандидатов при поиске/).fill('60');
  const field = mailboxes.getByRole('textbox');
  await field.fill('info@gimn12-zar.ru, priem@gimn12-zar.ru');
  await armFault(api, 'PUT', '/api/settings', 'Хранилище настроек занято');
  await mailboxes.getByRole('button', { name: 'Сохранить' }).click();
  await expect(
    page.getByRole('alert').filter({ hasText: 'Хранилище настроек занято' }),
  ).toBeVisible();
  await expect(models.getByLabel(/Кандидатов при поиске/)).toHaveValue('60');
  await expect(field).toHaveValue('info@gimn12-zar.ru, priem@gimn12-zar.ru');

  // A comma typed at the end goes at once; a bad address blocks the save.
  await field.pressSequentially(',');
  await expect(field).toHaveValue('info@gimn12-zar.ru, priem@gimn12-zar.ru');
  await field.fill('info@gimn12-zar.ru, not-an-address');
  await mailboxes.getByRole('button', { name: 'Сохранить' }).click();
  expect(await field.evaluate((el: HTMLInputElement) => el.validationMessage)).toBe(
    'Неверный адрес: not-an-address',
  );
  await field.fill('info@gimn12-zar.ru, priem@gimn12-zar.ru');
  await mailboxes.getByRole('button', { name: 'Сохранить' }).click();
  await expect(page.getByRole('status').filter({ hasText: 'Настройки сохранены' })).toBeVisible();
  const held = await settingsOf(api);
  expect(held['cases.source_addresses']).toEqual(['info@gimn12-zar.ru', 'priem@gimn12-zar.ru']);
  expect(held['rag.candidates']).toBe(60);
});

test('the menu order saves at once and the sidebar follows it', async ({ page, api }) => {
  const card = page.getByRole('region', { name: 'Порядок пунктов меню' });
  const sidebar = page.locator('nav').first();
  await card.getByRole('button', { name: 'Выше: Настройки' }).click();
  await expect(card.getByRole('status')).toHaveText('Сохранено');
  await card.getByRole('button', { name: 'Ниже: Сводка' }).click();
  await expect(card.getByRole('status')).toHaveText('Сохранено');
  const order = [
    '/chat',
    '/',
    '/mail',
    '/search',
    '/cases',
    '/board',
    '/calendar',
    '/settings',
    '/jobs',
  ];
  expect((await settingsOf(api))['ui.nav_order']).toEqual(order);

  await card
    .locator('.settings-menu-grip')
    .nth(7)
    .dragTo(card.locator('.settings-menu-row').nth(0));
  await expect(card.getByRole('status')).toHaveText('Сохранено');
  expect((await settingsOf(api))['ui.nav_order']).toEqual([
    '/settings',
    ...order.filter((p) => p !== '/settings'),
  ]);
  await expect(sidebar.getByRole('link').first()).toHaveText(/Настройки/);

  await armFault(api, 'PUT', '/api/settings', 'Нет места');
  await card.getByRole('button', { name: 'Ниже: Настройки' }).click();
  await expect(card.getByRole('status')).toHaveText('Не сохранилось');
  await expect(card.locator('.settings-menu-label').first()).toHaveText('Настройки');
  await page.reload();
  await expect(sidebar.getByRole('link').first()).toHaveText(/Настройки/);
});

test('the signature is edited and previewed with its logo in a sandboxed frame', async ({
  page,
  api,
}) => {
  const card = page.getByRole('region', { name: 'Подпись в письмах' });
  const frame = card.locator('iframe');
  await expect(frame).toHaveAttribute('sandbox', '');
  await expect(frame).toHaveAttribute('srcdoc', /src="data:image\/png;base64,/);
  await card.getByRole('button', { name: 'Изменить' }).click();
  await card.getByRole('textbox').fill('<p><img src="cid:logo"> <b>Е. С. Морозова</b></p>');
  await card.getByRole('button', { name: 'Сохранить' }).click();
  await expect(frame.contentFrame().locator('b')).toHaveText('Е. С. Морозова');
  expect((await settingsOf(api))['mail.signature_html']).toBe(
    '<p><img src="cid:logo"> <b>Е. С. Морозова</b></p>',
  );
  await card.getByRole('button', { name: 'Изменить' }).click();
  await card.getByRole('textbox').fill('');
  await card.getByRole('button', { name: 'Сохранить' }).click();
  await expect(card.getByText('Подпись не задана.')).toBeVisible();
});

test('the mail account is validated, saved and tested', async ({ page, api }) => {
  const card = page.getByRole('region', { name: 'Почтовый ящик' });
  const name = card.getByLabel('Имя отправителя');
  await expect(name).toHaveValue('Елена Морозова');
  await expect(card.getByText('От кого · Елена Морозова <e.morozova@gimn12-zar.ru>')).toBeVisible();
  await name.fill('Елена <директор>');
  await card.getByRole('button', { name: 'Сохранить' }).click();
  expect(await name.evaluate((el: HTMLInputElement) => el.validity.patternMismatch)).toBe(true);
  await name.fill('  Е. Морозова ');
  // What only the server refuses shows as its own text, and the form keeps what was typed.
  await card.getByLabel('IMAP сервер').fill('imap gimn12-zar.ru');
  await card.getByRole('button', { name: 'Сохранить' }).click();
  await expect(
    page.getByRole('alert').filter({ hasText: 'Неверное имя сервера в поле «imap_host»' }),
  ).toBeVisible();
  await expect(card.getByLabel('IMAP сервер')).toHaveValue('imap gimn12-zar.ru');
  await card.getByLabel('IMAP сервер').fill('imap.gimn12-zar.ru');
  await card.getByLabel('Шифрование').selectOption('ssl');
  await expect(card.getByLabel('Порт').nth(1)).toHaveValue('465');
  await card.getByLabel('Порт').nth(1).fill('2525');
  await card.getByLabel('Шифрование').selectOption('starttls');
  await expect(card.getByLabel('Порт').nth(1)).toHaveValue('2525');
  await card.getByLabel('SMTP сервер').fill('smtp.gimn12.invalid');
  await card.getByLabel(/Глубина загрузки/).fill('');
  await card.getByRole('button', { name: 'Сохранить' }).click();
  await expect(
    page.getByRole('status').filter({ hasText: 'Почтовый аккаунт сохранён' }),
  ).toBeVisible();
  const { account } = await apiGet<{ account: Record<string, unknown> }>(api, '/api/settings');
  expect(account).toMatchObject({
    sender_name: 'Е. Морозова',
    smtp_host: 'smtp.gimn12.invalid',
    smtp_port: 2525,
    smtp_mode: 'starttls',
    backfill_window_days: null,
    has_password: true,
  });

  await card.getByRole('button', { name: 'Проверить подключение' }).click();
  await expect(card.getByText('IMAP: подключение успешно')).toBeVisible();
  await expect(
    card.getByText('SMTP: Не удалось подключиться к smtp.gimn12.invalid:2525: сервер не найден'),
  ).toBeVisible();
  await card.getByRole('button', { name: 'Архив' }).click();
  await expect(card.getByLabel(/Папки для синхронизации/)).toHaveValue(
    'INBOX, Sent, Рассылки, Spam, Архив',
  );
  await card.getByRole('button', { name: 'INBOX' }).click();
  await expect(card.getByLabel(/Папки для синхронизации/)).toHaveValue(
    'INBOX, Sent, Рассылки, Spam, Архив',
  );
});

test('the calendar connection is saved, tested and its calendar chosen', async ({ page, api }) => {
  const card = page.getByRole('region', { name: 'Календарь' });
  await expect(card.getByLabel('Сервис')).toHaveValue('yandex');
  await card.getByLabel('Сервис').selectOption('fastmail');
  await expect(card.getByText('подставлен для Fastmail')).toBeVisible();
  await card.getByRole('button', { name: 'Проверить подключение' }).click();
  await expect(card.getByText(/Подключение есть. Календарей найдено: 3/)).toBeVisible();
  await card.locator('select[name="caldav_path"]').selectOption({ label: 'Семья' });
  await card.getByRole('button', { name: 'Сохранить' }).click();
  await expect(card.getByText('Календарь сохранён')).toBeVisible();
  const held = await apiGet<Record<string, unknown>>(api, '/api/calendar');
  expect(held).toMatchObject({
    url: 'https://caldav.fastmail.com/dav',
    path: '/calendars/e.morozova/family/',
    timezone: 'Europe/Moscow',
    has_password: true,
  });

  await card.getByLabel('Сервис').selectOption('other');
  await card.getByLabel(/Адрес CalDAV/).fill('https://dav.school.invalid/');
  await card.getByRole('button', { name: 'Сохранить' }).click();
  await card.getByRole('button', { name: 'Проверить подключение' }).click();
  await expect(card.getByRole('alert')).toHaveText(
    'Не удалось подключиться к dav.school.invalid: сервер не найден',
  );
});

test('lessons are added, switched and deleted', async ({ page, api }) => {
  const card = page.getByRole('region', { name: 'Выводы из правок' });
  await expect(card.getByText('Действует правил: 1 из 2')).toBeVisible();
  await card.getByRole('textbox').fill('  Не предлагать встречу, пока не названы сроки ');
  await card.getByRole('button', { name: 'Добавить' }).click();
  await expect(card.getByText('Действует правил: 2 из 3')).toBeVisible();
  await expect(card.getByRole('textbox')).toHaveValue('');
  await card.getByRole('checkbox', { name: 'Включить правило' }).click();
  await expect(card.getByText('Действует правил: 3 из 3')).toBeVisible();
  await card.getByRole('button', { name: 'Удалить' }).first().click();
  await page.getByRole('dialog').getByRole('button', { name: 'Удалить' }).click();
  await expect(card.getByText('Действует правил: 2 из 2')).toBeVisible();
  const lessons = await apiGet<{ rule: string; active: boolean }[]>(api, '/api/lessons');
  expect(lessons.every((l) => l.active)).toBe(true);
  expect(lessons.map((l) => l.rule)).not.toContain('Не предлагать встречу, пока не названы сроки');
});

test('external models: a third model fills the quota, keys are saved and removed', async ({
  page,
  api,
}) => {
  const card = page.getByRole('region', { name: 'Сильные модели для чата' });
  await expect(card.getByText('2 / 3')).toBeVisible();
  const search = card.getByRole('searchbox', { name: /Polza.ai/ });
  await search.fill('рассуждения');
  await card.getByRole('button', { name: /DeepSeek R1/ }).click();
  await expect(card.getByText('3 / 3')).toBeVisible();
  await search.fill('');
  for (const add of await card.locator('button.settings-model').all())
    await expect(add).toBeDisabled();
  await card.getByRole('button', { name: 'Сохранить' }).nth(1).click();
  await expect(card.getByText('Polza.ai: ключ и модели сохранены')).toBeVisible();

  await card.getByRole('button', { name: 'Удалить ключ' }).click();
  await expect(card.getByText('Polza.ai: ключ удалён')).toBeVisible();
  const { providers } = await apiGet<{
    providers: { provider: string; has_key: boolean; models: string[] }[];
  }>(api, '/api/settings/ai-providers');
  expect(providers[1]).toMatchObject({
    has_key: false,
    models: ['gpt-4.1', 'yandexgpt-5-pro', 'deepseek-r1'],
  });

  await card.getByRole('button', { name: 'Убрать модель: deepseek-r1' }).click();
  await card.getByLabel('OpenRouter: API key').fill('sk-or-demo');
  await card.getByRole('button', { name: 'Сохранить' }).first().click();
  await expect(card.getByText('OpenRouter: ключ и модели сохранены')).toBeVisible();
  await card.getByRole('searchbox', { name: /OpenRouter/ }).fill('mistral');
  await expect(
    card.getByText('$0,0005 вход · $0,0015 ответ / 1 млн · Короткие ответы и перевод'),
  ).toBeVisible();
});

test('a failing model list shows in the models card, the rest of the page works', async ({
  page,
  api,
}) => {
  await armFault(api, 'GET', '/api/models', 'Ollama не отвечает');
  await page.reload();
  const card = page.getByRole('region', { name: 'Модели и синхронизация' });
  await expect(card.getByText('Ollama недоступна: Ollama не отвечает')).toBeVisible();
  // The saved models stay selected although no list came.
  await expect(card.getByLabel(/Эмбеддинги/)).toHaveValue('bge-m3');
});

test('the page in both themes, both languages, at the default and the smallest size', async ({
  page,
}, testInfo) => {
  for (const [lang, theme, width, height] of [
    ['ru', 'dark', 1280, 820],
    ['en', 'light', 1280, 820],
    ['ru', 'light', 960, 600],
    ['en', 'dark', 960, 600],
  ] as const) {
    await page.setViewportSize({ width, height });
    await page.evaluate(
      ([l, th]) => {
        localStorage.setItem('morvessa_lang', l);
        localStorage.setItem('morvessa_theme', th);
      },
      [lang, theme],
    );
    await page.reload();
    await expect(page.locator('html')).toHaveAttribute('data-theme', theme);
    await expect(page.locator('.settings-card').last()).toBeVisible();
    await page.screenshot({
      path: testInfo.outputPath(`settings-${lang}-${theme}-${width}.png`),
      fullPage: true,
    });
  }
});
