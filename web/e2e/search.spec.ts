import { apiGet, expect, signIn, test } from './fixtures';

interface Mark {
  query: string;
  sender: string | null;
  direction: string | null;
  date_from: string | null;
  email_id: string;
}

test.describe('mail search', () => {
  test('asking in plain words answers from the letters found, with their sources', async ({
    page,
    web,
    api,
  }) => {
    await signIn(page, { web, api });
    await page.getByRole('link', { name: 'Поиск по почте' }).first().click();
    await expect(page.getByText('Спросите о переписке своими словами')).toBeVisible();
    await expect(page.getByRole('tab', { name: 'ИИ-поиск' })).toHaveAttribute(
      'aria-selected',
      'true',
    );
    // The rail lists the questions about mail only.
    await expect(page.locator('.session-item')).toHaveText([/Пробный ОГЭ/]);
    await page.getByRole('button', { name: 'Новый запрос' }).first().click();
    await expect(page.getByText('Спроси про свою почту')).toBeVisible();
    await expect(page.getByText('Спроси голосом дела')).toHaveCount(0);
    const input = page.getByPlaceholder('О чём договорились с… / когда прислали…');
    await input.fill('Что прислали про выпускной и смету?');
    await input.press('Enter');
    const answer = page.locator('.message.is-assistant').last();
    await expect(answer.getByRole('status')).toHaveText(/Ищу в почте…|Читаю найденные письма…/);
    await expect(answer.getByText('Источники')).toBeVisible();
    const source = answer.locator('.answer-sources a').first();
    await expect(source).toContainText(/Выпускной/);
    await source.click();
    await expect(page).toHaveURL(/\/mail\/[0-9a-f-]+$/);
    await expect(page.locator('.reader-subject')).toContainText(/Выпускной/);
  });

  test('the filtered search explains each match and sends the relevance marks', async ({
    page,
    web,
    api,
  }) => {
    const before = (await apiGet<{ count: number }>(api, '/api/chat/search/evaluation')).count;
    await signIn(page, { web, api });
    await page.goto(`${web.url}/search`);
    await page.getByRole('tab', { name: 'Поиск с фильтрами' }).click();
    await expect(page.getByText('По содержимому, теме, отправителю и дате')).toBeVisible();
    const query = page.getByLabel('Что найти');
    const find = page.getByRole('button', { name: 'Найти письма' });
    await query.fill('  О  ');
    await expect(find).toBeDisabled();
    await query.fill('пробный ОГЭ');
    await page.getByLabel('От кого').fill('   ');
    await page.getByLabel('Направление').selectOption({ label: 'Входящие' });
    await page.getByLabel('С даты').fill('2000-01-01');
    const searched = page.waitForRequest((r) => r.url().includes('/api/chat/search?'));
    await find.click();
    const sent = new URL((await searched).url()).searchParams;
    expect([...sent.keys()]).toEqual(['q', 'direction', 'date_from']);
    expect(sent.get('q')).toBe('пробный ОГЭ');

    const cards = page.locator('.search-hit');
    await expect(page.getByRole('heading', { name: /^Найдено: \d+$/ })).toBeVisible();
    const first = cards
      .filter({
        has: page.getByRole('link', {
          name: 'Пробный ОГЭ по математике: график и приказ',
          exact: true,
        }),
      })
      .first();
    await expect(first).toBeVisible();
    await expect(first).toContainText('Получено · Наталья Юрьевна Ковалёва');
    await expect(first.locator('.search-hit-reasons')).toHaveText(
      'тема или адреса · похожее по смыслу',
    );
    await expect(first.locator('.search-hit-fragment')).toContainText('график пробного ОГЭ');

    await first.getByRole('button', { name: 'Это нужное письмо' }).click();
    await expect(first.getByRole('button', { name: 'Отмечено' })).toBeDisabled();
    await expect(
      page.getByText(`Отмеченных примеров для проверки качества поиска: ${before + 1}.`),
    ).toBeVisible();
    const { marks } = await apiGet<{ marks: Mark[] }>(api, '/api/_test/chat');
    expect(marks.at(-1)).toMatchObject({
      query: 'пробный ОГЭ',
      sender: null,
      direction: 'inbound',
      date_from: '2000-01-01',
    });

    // Switching tabs keeps the form and the result; a new search clears the marks.
    await page.getByRole('tab', { name: 'ИИ-поиск' }).click();
    await page.getByRole('tab', { name: 'Поиск с фильтрами' }).click();
    await expect(query).toHaveValue('пробный ОГЭ');
    await expect(first.getByRole('button', { name: 'Отмечено' })).toBeVisible();
    await find.click();
    await expect(first.getByRole('button', { name: 'Это нужное письмо' })).toBeEnabled();

    await query.fill('несуществующаяфраза');
    await find.click();
    await expect(page.getByRole('heading', { name: 'Совпадений не нашлось' })).toBeVisible();
  });

  test('a failed search shows the error and keeps the form', async ({ page, web, api }) => {
    await signIn(page, { web, api });
    await page.goto(`${web.url}/search`);
    await page.getByRole('tab', { name: 'Поиск с фильтрами' }).click();
    await fetch(`${api.url}/api/_test/faults`, {
      method: 'POST',
      headers: { Authorization: `Bearer ${api.key}`, 'Content-Type': 'application/json' },
      body: JSON.stringify({
        path: '/api/chat/search',
        method: 'GET',
        status: 500,
        detail: 'Индекс недоступен',
        times: 1,
      }),
    });
    await page.getByLabel('Что найти').fill('выпускной');
    await page.getByRole('button', { name: 'Найти письма' }).click();
    await expect(page.getByRole('alert')).toHaveText('Error: Индекс недоступен');
    await expect(page.getByLabel('Что найти')).toHaveValue('выпускной');
    await expect(page.getByRole('button', { name: 'Найти письма' })).toBeEnabled();
  });
});
