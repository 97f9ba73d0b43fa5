import type { Locator, Page } from '@playwright/test';
import { apiGet, expect, signIn, test } from './fixtures';
import type { AssistantServer } from './servers';

interface Received {
  session_id: string;
  content: string;
  files: { filename: string; size: number }[];
}

async function apiPost(api: AssistantServer, path: string, body: unknown): Promise<unknown> {
  const response = await fetch(`${api.url}${path}`, {
    method: 'POST',
    headers: { Authorization: `Bearer ${api.key}`, 'Content-Type': 'application/json' },
    body: JSON.stringify(body),
  });
  if (!response.ok) throw new Error(`${path}: ${response.status} ${await response.text()}`);
  return response.json();
}

/** Opens the chat page with a fresh session of its own. */
async function newChat(page: Page): Promise<void> {
  await page.getByRole('link', { name: 'Чат' }).first().click();
  await expect(page.getByRole('heading', { level: 1, name: 'Чат' })).toBeVisible();
  await page.getByRole('button', { name: 'Новый чат' }).first().click();
  await expect(page.getByText('Спроси голосом дела')).toBeVisible();
  await expect(page.getByPlaceholder('Спроси что-нибудь…')).toBeFocused();
}

const answers = (page: Page) => page.locator('.message.is-assistant');

/** Sends `text` from the chat page's composer with Enter; gives back the composer. */
async function send(page: Page, text: string): Promise<Locator> {
  const input = page.getByPlaceholder('Спроси что-нибудь…');
  await input.fill(text);
  await input.press('Enter');
  return input;
}

test.describe('chat', () => {
  test('an answer streams in: status with a spinner, then text that grows, then sources', async ({
    page,
    web,
    api,
  }) => {
    await signIn(page, { web, api });
    await newChat(page);
    const words = Array.from({ length: 40 }, (_, i) => `слово${i} `);
    await apiPost(api, '/api/_test/chat/script', {
      interval_ms: 60,
      events: [
        { status: 'Ищу в почте…' },
        { status: 'Читаю найденные письма…' },
        ...words.map((delta) => ({ delta })),
        {
          sources: [
            {
              number: 1,
              email_id: '0f0e0d0c-0000-4000-8000-000000000001',
              subject: null,
              sender: null,
              date: null,
            },
          ],
        },
      ],
    });
    const input = await send(page, 'Что нового?');
    await expect(input).toHaveValue('');
    const answer = answers(page).last();
    await expect(page.locator('.message.is-user').last()).toHaveText(/Что нового\?/);
    await expect(answer.getByRole('status')).toHaveText('Читаю найденные письма…');
    await expect(answer.locator('.spin')).toBeVisible();
    await expect(answer).toContainText('слово0');
    // The status is gone once text arrives, and the caret shows while it grows.
    await expect(answer.getByRole('status')).toHaveCount(0);
    await expect(answer.locator('.message-caret')).toBeVisible();
    const early = (await answer.locator('.answer-text').innerText()).length;
    await expect
      .poll(async () => (await answer.locator('.answer-text').innerText()).length)
      .toBeGreaterThan(early);
    await expect(answer).toContainText('слово39');
    await expect(answer.locator('.message-caret')).toHaveCount(0);
    await expect(answer.getByText('Источники')).toBeVisible();
    await expect(answer.getByRole('link', { name: /\(без темы\).*неизвестно/ })).toBeVisible();

    const download = page.waitForEvent('download');
    await answer.getByRole('button', { name: 'Скачать ответ' }).click();
    const file = await download;
    // The answer's day where the page is (the browser's zone, not this machine's).
    const today = await page.evaluate(() => {
      const d = new Date();
      const pad = (n: number) => String(n).padStart(2, '0');
      return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;
    });
    expect(file.suggestedFilename()).toBe(`morvessa-${today}.md`);
    // The thread's title follows the first question once the list reloads.
    await expect(page.locator('.session-item.is-open')).toContainText('Что нового?');
  });

  test('a suggestion asks the real question and the answer is a Markdown table', async ({
    page,
    web,
    api,
  }) => {
    await signIn(page, { web, api });
    await newChat(page);
    await page.getByRole('button', { name: 'Что у меня сегодня?' }).click();
    const answer = answers(page).last();
    await expect(answer.getByRole('status')).toHaveText('Смотрю календарь…');
    await expect(answer.locator('table')).toBeVisible();
    await expect(answer.getByRole('button', { name: 'Скачать ответ' })).toBeVisible();
    await expect(answer.locator('table tr')).not.toHaveCount(0);
    await expect(page.getByPlaceholder('Спроси что-нибудь…')).toBeFocused();
  });

  test('a long answer keeps its end in view while it streams, until the reader scrolls up', async ({
    page,
    web,
    api,
  }) => {
    await signIn(page, { web, api });
    await newChat(page);
    await apiPost(api, '/api/_test/chat/script', {
      interval_ms: 40,
      events: Array.from({ length: 80 }, (_, i) => ({ delta: `Абзац номер ${i}.\n\n` })),
    });
    await send(page, 'Длинный ответ');
    const answer = answers(page).last();
    const thread = page.locator('.thread');
    await expect(answer).toContainText('Абзац номер 30.');
    expect(await thread.evaluate((box) => box.scrollHeight > box.clientHeight * 1.5)).toBe(true);
    await expect(answer.locator('.message-caret')).toBeInViewport();
    await expect(answer).toContainText('Абзац номер 40.');
    await expect(answer.locator('.message-caret')).toBeInViewport();
    // Reading further up stops the following, through the end of the answer.
    await thread.hover();
    await page.mouse.wheel(0, -400);
    await expect
      .poll(() => thread.evaluate((box) => box.scrollHeight - box.scrollTop - box.clientHeight))
      .toBeGreaterThan(200);
    const kept = await thread.evaluate((box) => box.scrollTop);
    await expect(answer.getByRole('button', { name: 'Скачать ответ' })).toBeAttached();
    expect(await thread.evaluate((box) => box.scrollTop)).toBe(kept);
    await expect(answer.getByText('Абзац номер 79.')).not.toBeInViewport();
  });

  test('a long answer streamed in is laid out as the same answer opened later', async ({
    page,
    web,
    api,
  }) => {
    await signIn(page, { web, api });
    await newChat(page);
    const deltas = Array.from({ length: 14 }, (_, i) => [
      `## Раздел ${i}\n\n`,
      `Текст раздела ${i} с **выделением** и [ссылкой](https://example.org/${i}).\n\n`,
      `- пункт ${i}\n- ещё пункт\n\n`,
    ]).flat();
    await apiPost(api, '/api/_test/chat/script', {
      interval_ms: 5,
      events: deltas.map((delta) => ({ delta })),
    });
    await send(page, 'Ответ из многих разделов');
    const answer = answers(page).last();
    await expect(answer.getByRole('button', { name: 'Скачать ответ' })).toBeVisible();
    // Where each block of the answer sits and how tall it is, from the answer's top.
    const layout = () =>
      answer.locator('.answer-text').evaluate((box) => {
        const top = box.getBoundingClientRect().top;
        return [...box.querySelectorAll('h2, p, ul')].map((block) => {
          const rect = block.getBoundingClientRect();
          return [Math.round(rect.top - top), Math.round(rect.height)];
        });
      });
    const streamed = await layout();
    expect(streamed).toHaveLength(deltas.length);
    await apiPost(api, '/api/_test/chat/sessions', {
      mode: 'chat',
      title: 'Тот же ответ',
      messages: [
        { role: 'user', content: 'Ответ из многих разделов' },
        { role: 'assistant', content: deltas.join('') },
      ],
    });
    await page.reload();
    await page.locator('.session-open', { hasText: 'Тот же ответ' }).click();
    await expect(answer.locator('.answer-text h2')).toHaveCount(14);
    expect(await layout()).toEqual(streamed);
  });

  test('a stream cut midway keeps the text received and shows the error', async ({
    page,
    web,
    api,
  }) => {
    await signIn(page, { web, api });
    await newChat(page);
    await apiPost(api, '/api/_test/chat/script', {
      interval_ms: 30,
      cut: true,
      events: [
        { delta: 'Первая часть ответа, ' },
        'data: {сломано\n\n',
        { delta: 'вторая часть.' },
      ],
    });
    const input = await send(page, 'Расскажи подробно');
    const answer = answers(page).last();
    await expect(answer).toContainText('Первая часть ответа, вторая часть.');
    await expect(answer.getByRole('alert')).toBeVisible();
    await expect(answer.locator('.message-caret')).toHaveCount(0);
    // The conversation goes on.
    await input.fill('Ещё вопрос');
    await expect(page.getByRole('button', { name: 'Отправить', exact: true })).toBeEnabled();
  });

  test('a refused message comes back into the box with the server’s text', async ({
    page,
    web,
    api,
  }) => {
    await signIn(page, { web, api });
    await newChat(page);
    await apiPost(api, '/api/_test/chat/script', { status: 500, detail: 'Модель не загружена' });
    const input = await send(page, 'Важный длинный вопрос');
    await expect(answers(page).last().getByRole('alert')).toHaveText('Модель не загружена');
    await expect(input).toHaveValue('Важный длинный вопрос');
  });

  test('files: two alone send the stock text; a sixth is refused', async ({ page, web, api }) => {
    await signIn(page, { web, api });
    await newChat(page);
    const picker = page.getByTestId('chat-file-input');
    const file = (name: string, text: string, mimeType = 'text/plain') => ({
      name,
      mimeType,
      buffer: Buffer.from(text),
    });
    await picker.setInputFiles([
      file('список.csv', 'класс,ученики\n7А,26\n', 'text/csv'),
      file('фото.png', 'not really a png', 'image/png'),
    ]);
    const chips = page.locator('.composer .file-chip');
    await expect(chips).toHaveCount(2);
    await expect(chips.first()).toContainText('CSV');
    await expect(chips.nth(1).locator('img')).toBeVisible();
    await page.getByRole('button', { name: 'Отправить', exact: true }).click();
    await expect(chips).toHaveCount(0);
    const question = page.locator('.message.is-user').last();
    await expect(question).toContainText('Посмотри приложенные файлы.');
    await expect(question.locator('.file-chip')).toHaveCount(2);
    await expect(answers(page).last()).toContainText('7А,26');
    const { received } = await apiGet<{ received: Received[] }>(api, '/api/_test/chat');
    expect(received.at(-1)?.content).toBe('Посмотри приложенные файлы.');
    expect(received.at(-1)?.files.map((f) => f.filename)).toEqual(['список.csv', 'фото.png']);

    await picker.setInputFiles(
      Array.from({ length: 6 }, (_, i) => file(`заметка-${i + 1}.txt`, `текст ${i + 1}`)),
    );
    await expect(chips).toHaveCount(5);
    await expect(page.getByText('К сообщению можно приложить не больше 5 файлов')).toBeVisible();
    await chips.first().getByRole('button', { name: 'Убрать файл заметка-1.txt' }).click();
    await expect(chips).toHaveCount(4);

    // Dropped on the box: highlighted while over it, taken once, and a repeat is not added.
    const box = page.locator('.composer-box');
    const files = await page.evaluateHandle(() => {
      const data = new DataTransfer();
      data.items.add(new File(['новый'], 'письмо.md', { type: 'text/markdown' }));
      data.items.add(new File(['текст 2'], 'заметка-2.txt', { type: 'text/plain' }));
      return data;
    });
    await box.dispatchEvent('dragenter', { dataTransfer: files });
    await box.dispatchEvent('dragenter', { dataTransfer: files });
    await box.dispatchEvent('dragleave', { dataTransfer: files });
    await expect(box).toHaveClass(/is-dragging/);
    await box.dispatchEvent('drop', { dataTransfer: files });
    await expect(box).not.toHaveClass(/is-dragging/);
    await expect(chips).toHaveCount(5);
    await expect(chips.last()).toContainText('MD');
  });

  test('a drafted letter opens the new-letter composer filled in', async ({ page, web, api }) => {
    await signIn(page, { web, api });
    await newChat(page);
    await send(page, 'Напиши ответ Ковалёвой про пробный ОГЭ');
    const card = answers(page).last().locator('.draft-card');
    await expect(card).toContainText('Черновик письма · n.kovaleva@uo-zarechny.ru');
    await expect(card).toContainText('Тема: Re: Пробный ОГЭ по математике: график и приказ');
    await card.getByRole('button', { name: 'Открыть в почте' }).click();
    await expect(page).toHaveURL(/\/mail\/new\?draft=/);
    await expect(page.getByRole('textbox', { name: 'Тема' })).toHaveValue(
      'Re: Пробный ОГЭ по математике: график и приказ',
    );
    await expect(page.getByText('n.kovaleva@uo-zarechny.ru')).toBeVisible();
    await expect(page.locator('.editor')).toContainText('Здравствуйте, Наталья Юрьевна!');
  });

  test('a cloud model warns; one the list lacks counts as cloud too', async ({
    page,
    web,
    api,
  }) => {
    await signIn(page, { web, api });
    await newChat(page);
    const warning = page.getByText('Облачный чат: наружу уходят только сообщения этой беседы');
    await expect(warning).toHaveCount(0);
    const select = page.getByRole('combobox', { name: 'Модель' });
    await expect(select.locator('optgroup')).toHaveCount(3);
    await select.selectOption('openrouter::openai/gpt-4.1-mini');
    await expect(warning).toBeVisible();

    const sessions = await apiGet<{ id: string; title: string }[]>(
      api,
      '/api/chat/sessions?mode=chat',
    );
    const older = sessions.find((s) => s.title === 'Замена уроков');
    await fetch(`${api.url}/api/chat/sessions/${older?.id}`, {
      method: 'PATCH',
      headers: { Authorization: `Bearer ${api.key}`, 'Content-Type': 'application/json' },
      body: JSON.stringify({ model: 'openrouter::some-model' }),
    });
    await page.getByRole('button', { name: /^Замена уроков/ }).click();
    await expect(select).toHaveValue('openrouter::some-model');
    await expect(warning).toBeVisible();
    await expect(page.locator('.message.is-assistant .message-role').first()).toHaveText(
      'openrouter::some-model',
    );
  });

  test('a failed model list and a failed delete are reported; deleting closes the session', async ({
    page,
    web,
    api,
  }) => {
    await apiPost(api, '/api/_test/faults', {
      path: '/api/models',
      status: 503,
      detail: 'Ollama не отвечает',
      times: 1,
    });
    await signIn(page, { web, api });
    await newChat(page);
    await expect(
      page.getByText('Не удалось получить список моделей: Ollama не отвечает'),
    ).toBeVisible();
    await apiPost(api, '/api/_test/faults', {
      path: '/api/chat/sessions/',
      method: 'DELETE',
      status: 500,
      detail: 'Диск занят',
      times: 1,
    });
    const open = page.locator('.session-item.is-open');
    await open.getByRole('button', { name: /Удалить/ }).click();
    await expect(page.getByRole('alert').filter({ hasText: 'Диск занят' })).toBeVisible();
    await open.getByRole('button', { name: /Удалить/ }).click();
    await expect(page.locator('.session-item.is-open')).toHaveCount(0);
    await expect(page.getByRole('button', { name: 'Новый чат' })).toHaveCount(2);
  });

  test('the ask window holds the same conversation over another page', async ({
    page,
    web,
    api,
  }) => {
    await signIn(page, { web, api });
    await page.getByRole('button', { name: 'Попроси Morvessa' }).click();
    const dialog = page.getByRole('dialog', { name: 'Попроси Morvessa' });
    await expect(
      dialog.getByText('Morvessa посмотрит календарь, задачи и почту сам.'),
    ).toBeVisible();
    const input = dialog.getByPlaceholder('Скажи или напиши: поставь задачу, что у меня сегодня…');
    await input.fill('Что горит в задачах?');
    await input.press('Enter');
    await expect(dialog.locator('.message.is-assistant').getByRole('status')).toHaveText(
      'Смотрю задачи…',
    );
    await expect(dialog.locator('.message.is-assistant')).toContainText('просрочено');
    await expect(dialog.locator('.message.is-assistant input[type="checkbox"]')).not.toHaveCount(0);
    await dialog.getByRole('button', { name: 'Закрыть' }).click();
    await expect(dialog).toBeHidden();
    await expect(page.getByRole('heading', { level: 1, name: 'Сводка' })).toBeVisible();
    // The question made its own session, which the chat page lists.
    await page.getByRole('link', { name: 'Чат' }).first().click();
    await expect(page.getByRole('button', { name: /^Что горит в задачах\?/ })).toBeVisible();
    await expect(page.getByRole('button', { name: 'Попроси Morvessa' })).toHaveCount(0);
  });

  test('leaving the ask window mid-answer stops the request', async ({ page, web, api }) => {
    await signIn(page, { web, api });
    await apiPost(api, '/api/_test/chat/script', {
      interval_ms: 50,
      hang: true,
      events: [{ delta: 'Начинаю отвечать' }],
    });
    await page.getByRole('button', { name: 'Попроси Morvessa' }).click();
    const dialog = page.getByRole('dialog', { name: 'Попроси Morvessa' });
    const input = dialog.getByPlaceholder('Скажи или напиши: поставь задачу, что у меня сегодня…');
    await expect(dialog.getByRole('combobox', { name: 'Модель' })).toBeVisible();
    const failed = page.waitForEvent('requestfailed', (request) =>
      request.url().includes('/messages'),
    );
    await input.fill('Долгий вопрос');
    await input.press('Enter');
    await expect(dialog).toContainText('Начинаю отвечать');
    await page.keyboard.press('Escape');
    expect((await failed).failure()?.errorText).toMatch(/ABORTED/);
  });
});
