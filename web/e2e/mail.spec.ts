import type { Page } from '@playwright/test';
import { apiGet, expect, signIn, test } from './fixtures';

interface SentRecord {
  kind: string;
  source_id: string | null;
  to: string[];
  subject: string;
  body?: string;
  attachments: { filename: string }[];
  with_attachments?: boolean;
}

async function openLetter(page: Page, subject: RegExp): Promise<string> {
  await page.getByRole('link', { name: subject }).first().click();
  await expect(page.locator('.reader-subject')).toBeVisible();
  return page.url().split('/mail/')[1].split('?')[0];
}

test.describe('mail', () => {
  test('reads a thread newest first and previews an attachment', async ({ page, web, api }) => {
    await signIn(page, { web, api });
    await page.goto(`${web.url}/mail`);
    await page
      .getByRole('link', { name: /Пробный ОГЭ по математике/ })
      .first()
      .click();
    await expect(page.getByRole('heading', { name: 'Вся переписка · 4' })).toBeVisible();
    const entries = page.locator('.thread-entry');
    await expect(entries).toHaveCount(4);
    await expect(entries.first()).toHaveClass(/is-current/);
    await page.getByRole('button', { name: 'Развернуть все' }).click();
    const file = page.locator('.attachment', { hasText: 'Приказ УО № 214.pdf' }).first();
    await file.getByRole('button', { name: 'Посмотреть файл' }).click();
    const dialog = page.getByRole('dialog', { name: 'Приказ УО № 214.pdf' });
    await expect(dialog).toBeVisible();
    // The PDF viewer may take the focus once it loads; keys then go to it, not to the page.
    await dialog.getByRole('button', { name: 'Закрыть' }).focus();
    await page.keyboard.press('Escape');
    await expect(dialog).toBeHidden();
  });

  test('replies with a prepared draft and the server records the letter', async ({
    page,
    web,
    api,
  }) => {
    await signIn(page, { web, api });
    await page.goto(`${web.url}/mail`);
    await page.getByRole('link', { name: /Срочно: в четверг плановая проверка/ }).click();
    await expect(page.getByRole('heading', { name: /плановая проверка/ })).toBeVisible();
    const letterId = page.url().split('/mail/')[1];
    await page.getByRole('button', { name: /Ответ ИИ/ }).click();
    const editor = page.getByRole('textbox', { name: 'Текст ответа' });
    await expect(editor).toContainText('С уважением', { timeout: 20_000 });
    await expect(page.getByText('Как подготовлен ответ')).toBeVisible();
    await page.getByRole('button', { name: 'Верификация' }).click();
    await expect(page.locator('.reply-proof')).toBeVisible();
    await editor.click();
    await page.keyboard.press('Control+End');
    await page.keyboard.type(' До встречи.');
    await page.getByRole('button', { name: 'Отправить', exact: true }).click();
    await page.getByRole('dialog').getByRole('button', { name: 'Отправить' }).click();
    await expect(page.getByText('Письмо отправлено')).toBeVisible();
    const sent = await apiGet<SentRecord[]>(api, '/api/_test/sent');
    expect(sent).toHaveLength(1);
    expect(sent[0]).toMatchObject({ source_id: letterId });
    expect(sent[0].to.length).toBeGreaterThan(0);
  });

  test('keeps a new letter typed just before the window closed', async ({
    page,
    context,
    web,
    api,
  }) => {
    await signIn(page, { web, api });
    await page.goto(`${web.url}/mail/new`);
    await expect(page).toHaveURL(/\/mail\/new\?draft=/);
    await expect(page.getByText('Загружаю черновик…')).toBeHidden();
    const address = page.url();
    await page.getByRole('textbox', { name: 'Тема', exact: true }).fill('Отчёт за четверть');
    await page.getByRole('textbox', { name: 'Текст письма. Подпись добавится сама.' }).click();
    await page.keyboard.type('Набрано и сразу закрыто');
    await page.close();

    const again = await context.newPage();
    await again.goto(address);
    await expect(again.getByRole('textbox', { name: 'Тема', exact: true })).toHaveValue(
      'Отчёт за четверть',
    );
    await expect(
      again.getByRole('textbox', { name: 'Текст письма. Подпись добавится сама.' }),
    ).toHaveText('Набрано и сразу закрыто');
    await again.goto(`${web.url}/mail/drafts`);
    await expect(again.locator('.draft-row', { hasText: 'Отчёт за четверть' })).toBeVisible();
  });

  test('hostile letter HTML never runs script in the frame or the page', async ({
    page,
    web,
    api,
  }) => {
    const response = await fetch(`${api.url}/api/_test/emails`, {
      method: 'POST',
      headers: { Authorization: `Bearer ${api.key}`, 'Content-Type': 'application/json' },
      body: JSON.stringify({
        from_addr: 'attacker@example.org',
        from_name: 'Злоумышленник',
        subject: 'Вредное письмо',
        body_html:
          '<p>Текст письма</p><script>parent.__pwned=1</script><img src="x" onerror="parent.__pwned=2"><svg onload="parent.__pwned=3"></svg><a href="javascript:parent.__pwned=4">ссылка</a><img src="cid:missing@x">',
      }),
    });
    expect(response.ok).toBe(true);
    await signIn(page, { web, api });
    await page.goto(`${web.url}/mail`);
    await page.getByRole('link', { name: /Вредное письмо/ }).click();
    const frame = page.frameLocator('iframe.letter-frame');
    await expect(frame.getByText('Текст письма')).toBeVisible();
    await frame.getByText('ссылка').click();
    await expect(frame.locator('img[data-unresolved]')).toBeHidden();
    expect(await page.evaluate(() => (window as { __pwned?: number }).__pwned)).toBeUndefined();
  });

  test('shows only the answer of the last filter chosen', async ({ page, web, api }) => {
    await signIn(page, { web, api });
    await page.goto(`${web.url}/mail`);
    await expect(page.locator('.mail-row').first()).toBeVisible();
    await page.route(/\/api\/emails\?.*kind=noise/, async (route) => {
      await new Promise((resolve) => setTimeout(resolve, 1500));
      await route.fulfill({
        status: 200,
        contentType: 'application/json',
        headers: { 'Access-Control-Allow-Origin': web.url },
        body: JSON.stringify([
          { id: 'ffff0000', subject: 'Устаревший ответ', direction: 'inbound', flags: [] },
        ]),
      });
    });
    await page.getByRole('tab', { name: 'Шум' }).click();
    await page.getByRole('tab', { name: 'Всё', exact: true }).click();
    await expect(page.locator('.mail-row').first()).toBeVisible();
    await page.waitForTimeout(2000);
    await expect(page.getByText('Устаревший ответ')).toHaveCount(0);
  });

  test('moves through the list with j and k', async ({ page, web, api }) => {
    await signIn(page, { web, api });
    await page.goto(`${web.url}/mail`);
    const rows = page.locator('.mail-row');
    await expect(rows.nth(1)).toBeVisible();
    const first = await rows.nth(0).getAttribute('data-id');
    const second = await rows.nth(1).getAttribute('data-id');
    await page.keyboard.press('j');
    await expect(page).toHaveURL(new RegExp(`/mail/${first}$`));
    // The Russian layout's key for j.
    await page.evaluate(() => window.dispatchEvent(new KeyboardEvent('keydown', { key: 'о' })));
    await expect(page).toHaveURL(new RegExp(`/mail/${second}$`));
    await page.keyboard.press('k');
    await expect(page).toHaveURL(new RegExp(`/mail/${first}$`));
  });

  test('marks a letter unread and deletes it after confirmation', async ({ page, web, api }) => {
    await signIn(page, { web, api });
    await page.goto(`${web.url}/mail`);
    const id = await openLetter(page, /Встреча с учителем математики/);
    await page.getByRole('button', { name: 'Непрочитанное' }).click();
    await expect(page.getByRole('button', { name: 'Прочитано' })).toBeVisible();
    const letter = await apiGet<{ flags: string[] }>(api, `/api/emails/${id}`);
    expect(letter.flags).not.toContain('\\Seen');
    await page.getByRole('button', { name: 'Удалить' }).click();
    const dialog = page.getByRole('dialog');
    await expect(dialog).toContainText('Убрать письмо в корзину?');
    await dialog.getByRole('button', { name: 'Удалить' }).click();
    await expect(page).toHaveURL(/\/mail$/);
    await expect(page.locator(`.mail-row[data-id="${id}"]`)).toHaveCount(0);
  });

  test('composes a new letter with an attachment and sends it', async ({ page, web, api }) => {
    await signIn(page, { web, api });
    await page.goto(`${web.url}/mail/new`);
    await expect(page.getByText('Загружаю черновик…')).toBeHidden();
    const to = page.getByRole('combobox', { name: 'Кому' });
    await to.fill('Olga@Example.org');
    await to.press('Enter');
    await expect(page.locator('.address-chip', { hasText: 'olga@example.org' })).toBeVisible();
    await page.getByRole('textbox', { name: 'Тема', exact: true }).fill('План на неделю');
    await page.getByRole('textbox', { name: 'Текст письма. Подпись добавится сама.' }).click();
    await page.keyboard.type('Высылаю план.');
    await page.getByTestId('attach-input').setInputFiles({
      name: 'план.txt',
      mimeType: 'text/plain',
      buffer: Buffer.from('понедельник: совещание'),
    });
    await expect(page.locator('.files-summary')).toContainText('1 ·');
    await page.getByRole('button', { name: 'Отправить', exact: true }).click();
    await page.getByRole('dialog').getByRole('button', { name: 'Отправить' }).click();
    await expect(page.getByRole('heading', { name: 'Письмо отправлено' })).toBeVisible();
    const sent = await apiGet<SentRecord[]>(api, '/api/_test/sent');
    expect(sent).toHaveLength(1);
    expect(sent[0]).toMatchObject({
      kind: 'compose',
      to: ['olga@example.org'],
      subject: 'План на неделю',
      body: 'Высылаю план.',
    });
    expect(sent[0].attachments.map((file) => file.filename)).toEqual(['план.txt']);
    await page.goto(`${web.url}/mail/drafts`);
    await expect(page.locator('.draft-row', { hasText: 'План на неделю' })).toHaveCount(0);
  });

  test('forwards a letter with its attachments', async ({ page, web, api }) => {
    await signIn(page, { web, api });
    await page.goto(`${web.url}/mail`);
    const id = await openLetter(page, /Приказ о школьном этапе олимпиады/);
    await page.locator('.reader-actions').getByRole('button', { name: 'Переслать' }).click();
    const panel = page.locator('.forward-panel');
    await panel.getByRole('combobox', { name: 'Кому' }).fill('deputy@example.org');
    await panel.getByRole('combobox', { name: 'Кому' }).press('Enter');
    await expect(panel.getByLabel(/С вложениями/)).toBeChecked();
    await panel.getByRole('button', { name: 'Переслать' }).click();
    await expect(panel).toContainText('Письмо переслано:');
    const sent = await apiGet<SentRecord[]>(api, '/api/_test/sent');
    expect(sent[0]).toMatchObject({ kind: 'forward', source_id: id, with_attachments: true });
    expect(sent[0].attachments).toHaveLength(1);
  });

  test('a draft typed in one window shows in another', async ({ page, context, web, api }) => {
    await signIn(page, { web, api });
    await page.goto(`${web.url}/mail/new`);
    await expect(page).toHaveURL(/draft=/);
    await expect(page.getByText('Загружаю черновик…')).toBeHidden();
    const other = await context.newPage();
    await other.goto(page.url());
    await expect(other.getByText('Загружаю черновик…')).toBeHidden();
    await page.getByRole('textbox', { name: 'Тема', exact: true }).fill('Из первого окна');
    await expect(other.getByRole('textbox', { name: 'Тема', exact: true })).toHaveValue(
      'Из первого окна',
    );
  });
  test('a letter loads nothing from the internet until asked and opens its links outside', async ({
    page,
    context,
    web,
    api,
  }) => {
    const fetched: { url: string; referer?: string }[] = [];
    await context.route('https://evil.example/**', async (route) => {
      fetched.push({ url: route.request().url(), referer: route.request().headers().referer });
      await route.fulfill({ contentType: 'text/html', body: '<title>offer</title>' });
    });
    const letters = await apiGet<{ id: string; subject: string }[]>(
      api,
      '/api/emails?threaded=false&limit=500&kind=spam',
    );
    const hostile = letters.find((l) => l.subject === 'Ваш ящик будет заблокирован')!;
    await signIn(page, { web, api });
    await page.goto(`${web.url}/mail/${hostile.id}`);
    const letter = page.frameLocator('.letter-frame');
    await expect(letter.getByText('Специальное предложение только сегодня!')).toBeVisible();
    await page.waitForTimeout(500);
    expect(fetched).toEqual([]);

    const opened = page.waitForEvent('popup');
    await letter.getByRole('link', { name: 'Получить скидку' }).click();
    const popup = await opened;
    await popup.waitForLoadState();
    expect(popup.url()).toBe('https://evil.example/offer');
    expect(await popup.evaluate(() => window.opener)).toBeNull();
    expect(fetched).toEqual([{ url: 'https://evil.example/offer', referer: undefined }]);
    await popup.close();
    await expect(letter.getByText('Специальное предложение только сегодня!')).toBeVisible();

    await page.getByRole('button', { name: 'Показать изображения' }).click();
    // The app's look drops the letter's own backgrounds; its style sheet's one still loads.
    await expect.poll(() => fetched.map((f) => f.url)).toContain('https://evil.example/track.png');

    // Only once: a fresh look at the letter asks again until the sender is remembered.
    await page.reload();
    await expect(page.getByRole('button', { name: 'Показать изображения' })).toBeVisible();
    await page.getByRole('button', { name: 'Всегда показывать от этого отправителя' }).click();
    await page.reload();
    await expect(letter.getByText('Специальное предложение только сегодня!')).toBeVisible();
    await expect(page.getByRole('button', { name: 'Показать изображения' })).toBeHidden();
  });
});
