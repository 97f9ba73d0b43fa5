import { apiGet, expect, signIn, test } from './fixtures';

interface SentRecord {
  kind: string;
  source_id: string | null;
  to: string[];
  subject: string;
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
});
