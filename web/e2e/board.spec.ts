import type { Locator, Page } from '@playwright/test';
import { apiGet, expect, signIn, test } from './fixtures';
import type { AssistantServer } from './servers';

interface ServerTask {
  id: string;
  title: string;
  category: string;
  personal: boolean;
  status: string;
  remind_id: string | null;
  remind_at: string | null;
  due_at: string | null;
  due_text: string | null;
  calendar_uid: string | null;
}

const column = (page: Page, name: string) => page.getByRole('region', { name, exact: true });
const card = (scope: Page | Locator, title: string): Locator =>
  scope.locator(`.task-card:has(h3:text-is(${JSON.stringify(title)}))`);

/** A card's buttons, which are there while the card is under the pointer. */
async function button(scope: Locator, name: string | RegExp): Promise<Locator> {
  await scope.hover();
  return scope.getByRole('button', { name });
}

async function serverTask(api: AssistantServer, title: string): Promise<ServerTask> {
  const task = (await apiGet<ServerTask[]>(api, '/api/tasks')).find((t) => t.title === title);
  if (!task) throw new Error(`no task ${title}`);
  return task;
}

async function addFault(api: AssistantServer, fault: Record<string, unknown>): Promise<void> {
  const response = await fetch(`${api.url}/api/_test/faults`, {
    method: 'POST',
    headers: { Authorization: `Bearer ${api.key}`, 'Content-Type': 'application/json' },
    body: JSON.stringify(fault),
  });
  if (!response.ok) throw new Error(`fault: ${response.status}`);
}

async function openBoard(page: Page, servers: Parameters<typeof signIn>[1]): Promise<void> {
  await signIn(page, servers);
  await page.getByRole('link', { name: 'Задачки' }).first().click();
  await expect(page.getByRole('heading', { level: 1, name: 'Задачки' })).toBeVisible();
  await expect(page.locator('.task-card').first()).toBeVisible();
}

async function clearFaults(api: AssistantServer): Promise<void> {
  await fetch(`${api.url}/api/_test/faults`, {
    method: 'DELETE',
    headers: { Authorization: `Bearer ${api.key}` },
  });
}

const SUBSTITUTE = 'Найти замену на 2-й и 3-й уроки Соколова';
const SPEECH = 'Подготовить выступление на педсовете';

test.describe('board', () => {
  test('shows the columns, the personal block and the folded finished tasks; adds, edits, finishes and deletes', async ({
    page,
    web,
    api,
  }, testInfo) => {
    await openBoard(page, { web, api });
    await expect(page.getByText(/^Просрочено: \d+$/)).toBeVisible();
    for (const name of ['Срочное', 'Среднее', 'Перспективное', 'Контроль'])
      await expect(column(page, name).locator('.task-card').first()).toBeVisible();
    const personal = page.getByRole('region', { name: 'Личное' });
    await expect(card(personal, 'Записаться к стоматологу')).toBeVisible();
    // A personal card has no column arrows and cannot be dragged.
    await expect(
      await button(card(personal, 'Записаться к стоматологу'), 'Изменить'),
    ).toBeVisible();
    await expect(
      card(personal, 'Записаться к стоматологу').getByRole('button', { name: /^В «/ }),
    ).toHaveCount(0);
    await expect(card(personal, 'Записаться к стоматологу')).toHaveAttribute('draggable', 'false');
    await expect(card(page, SPEECH).getByText('в календаре')).toBeVisible();
    await expect(card(page, SPEECH).getByTitle('Напоминание поставлено')).toBeVisible();
    const doneToggle = page.getByRole('button', { name: /^Сделано · 2 задачи/ });
    await expect(doneToggle).toHaveAttribute('aria-expanded', 'false');
    await expect(card(page, 'Разослать график дежурств')).toHaveCount(0);
    await doneToggle.click();
    await expect(card(page, 'Разослать график дежурств')).toBeVisible();
    await page.screenshot({ path: testInfo.outputPath('board.png'), fullPage: true });

    // A task with a deadline goes into the calendar once.
    const courses = card(page, 'Записаться на курсы повышения квалификации');
    await (await button(courses, 'Поставить в календарь')).click();
    await expect(courses.getByText('в календаре')).toBeVisible();
    await expect(courses.getByRole('button', { name: 'Поставить в календарь' })).toHaveCount(0);
    expect(
      (await serverTask(api, 'Записаться на курсы повышения квалификации')).calendar_uid,
    ).toBeTruthy();

    // Add: the fields keep the text until the server has the task.
    const add = page.locator('form.add-task');
    await expect(add.getByRole('button', { name: 'Добавить' })).toBeDisabled();
    await add.getByPlaceholder('Добавить задачу вручную').fill('Сверить журналы 8-х классов');
    await add.getByPlaceholder('срок, если есть').fill('завтра в 16:00');
    await add.getByRole('combobox').selectOption({ label: 'Контроль' });
    await add.getByRole('button', { name: 'Добавить' }).click();
    await expect(card(column(page, 'Контроль'), 'Сверить журналы 8-х классов')).toBeVisible();
    await expect(add.getByPlaceholder('Добавить задачу вручную')).toHaveValue('');
    const added = await serverTask(api, 'Сверить журналы 8-х классов');
    expect([added.category, added.due_text, added.due_at !== null]).toEqual([
      'control',
      'завтра в 16:00',
      true,
    ]);

    // Edit: a date-time, then "Убрать срок" clears both kinds of deadline.
    const addedCard = page.locator(`[data-task-id="${added.id}"]`);
    await (await button(addedCard, 'Изменить')).click();
    await addedCard.getByLabel('Что сделать').fill('Сверить журналы 8-х и 9-х классов');
    await addedCard.getByLabel('Пояснение, если нужно').fill('Особенно 9Б');
    await addedCard.getByRole('button', { name: 'Убрать срок' }).click();
    await addedCard.getByRole('button', { name: 'Сохранить' }).click();
    const edited = card(page, 'Сверить журналы 8-х и 9-х классов');
    await expect(edited.getByText('Особенно 9Б')).toBeVisible();
    const saved = await serverTask(api, 'Сверить журналы 8-х и 9-х классов');
    expect([saved.due_at, saved.due_text]).toEqual([null, null]);

    // Done, then delete with the confirmation.
    await (await button(edited, 'Сделано')).click();
    await expect(page.getByRole('button', { name: /^Сделано · 3 задачи/ })).toBeVisible();
    expect((await serverTask(api, 'Сверить журналы 8-х и 9-х классов')).status).toBe('done');
    await (await button(card(page, 'Сверить журналы 8-х и 9-х классов'), 'Удалить')).click();
    const dialog = page.getByRole('dialog', { name: 'Удалить задачу?' });
    await expect(dialog.getByText('Сверить журналы 8-х и 9-х классов')).toBeVisible();
    await dialog.getByRole('button', { name: 'Удалить' }).click();
    await expect(card(page, 'Сверить журналы 8-х и 9-х классов')).toHaveCount(0);
    const left = await apiGet<ServerTask[]>(api, '/api/tasks');
    expect(left.some((t) => t.title.startsWith('Сверить журналы'))).toBe(false);
  });

  test('moves cards by mouse, by touch with the grip, by the arrows and by keys', async ({
    page,
    web,
    api,
  }) => {
    await openBoard(page, { web, api });
    const source = card(column(page, 'Срочное'), SUBSTITUTE);

    // Mouse: the browser's drag and drop onto another column.
    // From the title: a drag that starts on the letter link or a button is refused.
    await source.dragTo(column(page, 'Перспективное'), { sourcePosition: { x: 40, y: 14 } });
    await expect(card(column(page, 'Перспективное'), SUBSTITUTE)).toBeVisible();
    await expect.poll(async () => (await serverTask(api, SUBSTITUTE)).category).toBe('later');

    // Dropping on its own column sends nothing.
    const writes: string[] = [];
    page.on('request', (r) => {
      if (r.method() !== 'GET' && r.url().includes('/api/tasks/')) writes.push(r.url());
    });
    await card(column(page, 'Перспективное'), SUBSTITUTE).dragTo(column(page, 'Перспективное'), {
      sourcePosition: { x: 40, y: 14 },
    });
    await page.waitForTimeout(300);
    expect(writes).toEqual([]);

    // Touch: the grip captures the pointer and the column under the finger takes the card.
    const grip = card(page, SUBSTITUTE).locator('.task-card-grip');
    const from = await grip.boundingBox();
    const to = await column(page, 'Контроль').boundingBox();
    if (!from || !to) throw new Error('no boxes');
    const cdp = await page.context().newCDPSession(page);
    const touch = (type: 'touchStart' | 'touchMove' | 'touchEnd', x: number, y: number) =>
      cdp.send('Input.dispatchTouchEvent', {
        type,
        touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }],
      });
    await touch('touchStart', from.x + from.width / 2, from.y + from.height / 2);
    const steps = 8;
    for (let i = 1; i <= steps; i++) {
      const x = from.x + ((to.x + to.width / 2 - from.x) * i) / steps;
      const y = from.y + ((to.y + 60 - from.y) * i) / steps;
      await touch('touchMove', x, y);
    }
    await expect(page.locator('.board-drag-preview')).toHaveText(SUBSTITUTE);
    await expect(column(page, 'Контроль')).toHaveClass(/is-target/);
    await touch('touchEnd', 0, 0);
    await expect(card(column(page, 'Контроль'), SUBSTITUTE)).toBeVisible();
    await expect.poll(async () => (await serverTask(api, SUBSTITUTE)).category).toBe('control');

    // Arrows: one step back; the last column has no forward step.
    const moved = card(page, SUBSTITUTE);
    await expect(await button(moved, 'Вперёд')).toBeDisabled();
    await (await button(moved, 'В «Перспективное»')).click();
    await expect(card(column(page, 'Перспективное'), SUBSTITUTE)).toBeVisible();

    // Keys: the focused card moves, keeps the focus and the move is announced.
    await card(page, SUBSTITUTE).focus();
    await page.keyboard.press('Control+Shift+ArrowLeft');
    await expect(card(column(page, 'Среднее'), SUBSTITUTE)).toBeFocused();
    await expect(page.getByRole('status').filter({ hasText: 'перенесена в «Среднее»' })).toHaveText(
      `Задача «${SUBSTITUTE}» перенесена в «Среднее»`,
    );
    await page.keyboard.press('Control+Shift+ArrowLeft');
    await expect(card(column(page, 'Срочное'), SUBSTITUTE)).toBeFocused();
    await expect.poll(async () => (await serverTask(api, SUBSTITUTE)).category).toBe('urgent');
  });

  test('sets a reminder in words, shows the reading, and a new one replaces the old', async ({
    page,
    web,
    api,
  }) => {
    await openBoard(page, { web, api });
    const speech = card(page, SPEECH);
    const before = await serverTask(api, SPEECH);
    await (await button(speech, 'Ещё одно напоминание')).click();
    await speech.getByRole('button', { name: 'завтра утром' }).click();
    await expect(page.getByRole('status').filter({ hasText: /^Напомню / })).toBeVisible();
    await expect
      .poll(async () => (await serverTask(api, SPEECH)).remind_id)
      .not.toBe(before.remind_id);
    const reminders = await apiGet<{ task_id: string; id: string }[]>(api, '/api/reminders');
    expect(reminders.filter((r) => r.task_id === before.id)).toHaveLength(1);
    const after = await serverTask(api, SPEECH);
    expect(new Date(after.remind_at ?? '').getHours()).toBeGreaterThan(0);

    // Words the server cannot read: its text shows and the words stay for another try.
    await (await button(speech, 'Ещё одно напоминание')).click();
    const own = speech.getByPlaceholder('или своими словами');
    await own.fill('когда-нибудь');
    await own.press('Enter');
    await expect(page.getByRole('alert')).toContainText('Не понял, когда напомнить');
    await expect(own).toHaveValue('когда-нибудь');
    await speech.getByRole('button', { name: 'Снять напоминание' }).click();
    await expect.poll(async () => (await serverTask(api, SPEECH)).remind_id).toBeNull();
    await expect(speech.getByTitle('Напоминание поставлено')).toHaveCount(0);
  });

  test('a refused write is rolled back with the server text; offline writes wait and replay', async ({
    page,
    web,
    api,
  }) => {
    await openBoard(page, { web, api });
    await addFault(api, {
      method: 'POST',
      path: '/api/tasks/',
      // A 5xx answer to a queueable write is queued as if offline; a refusal is not.
      status: 409,
      detail: 'Задачу уже изменили на другом устройстве',
      times: 1,
    });
    await (await button(card(column(page, 'Срочное'), SUBSTITUTE), 'В «Среднее»')).click();
    await expect(page.getByRole('alert')).toHaveText('Задачу уже изменили на другом устройстве');
    await expect(card(column(page, 'Срочное'), SUBSTITUTE)).toBeVisible();
    expect((await serverTask(api, SUBSTITUTE)).category).toBe('urgent');

    // Offline: the move and a new task wait in the queue and show as pending.
    await api.stop();
    await (await button(card(column(page, 'Срочное'), SUBSTITUTE), 'В «Среднее»')).click();
    const moved = card(column(page, 'Среднее'), SUBSTITUTE);
    await expect(moved.getByText('ждёт связи')).toBeVisible();
    const add = page.locator('form.add-task');
    await add.getByPlaceholder('Добавить задачу вручную').fill('Позвонить в управление');
    await add.getByRole('button', { name: 'Добавить' }).click();
    await expect(
      card(column(page, 'Среднее'), 'Позвонить в управление').getByText('ждёт связи'),
    ).toBeVisible();
    await expect(page.locator('.offline-banner')).toContainText('ждут отправки: 2');

    await api.start();
    await page.evaluate(() => window.dispatchEvent(new Event('online')));
    await expect(page.locator('.offline-banner')).toBeHidden();
    await expect(moved.getByText('ждёт связи')).toHaveCount(0);
    expect((await serverTask(api, SUBSTITUTE)).category).toBe('medium');
    expect((await serverTask(api, 'Позвонить в управление')).category).toBe('medium');
  });

  test('answers it cannot use show an error or a warning; a hung server shows the cached board', async ({
    page,
    web,
    api,
  }) => {
    await openBoard(page, { web, api });
    await addFault(api, { method: 'GET', path: '/api/tasks', body: { tasks: 'нет' } });
    await page.reload();
    await expect(page.getByRole('alert')).toHaveText(
      'Сервер прислал список задач в неожиданном виде',
    );
    await clearFaults(api);
    await addFault(api, {
      method: 'GET',
      path: '/api/tasks',
      body: [
        { id: 'a1', title: 'Читаемая задача', category: 'urgent', due_at: 'в пятницу' },
        { id: 'b2' },
        'мусор',
      ],
    });
    await page.reload();
    await expect(
      page.getByText('Часть задач пришла в неожиданном виде и не показана: 2'),
    ).toBeVisible();
    await expect(card(column(page, 'Срочное'), 'Читаемая задача')).toBeVisible();

    // The server stops answering: after the time-out the last good list shows, offline.
    await clearFaults(api);
    await page.reload();
    await expect(card(page, SUBSTITUTE)).toBeVisible();
    await addFault(api, { method: 'GET', path: '/api/tasks', delay_ms: 60_000 });
    await page.getByRole('link', { name: 'Сводка' }).first().click();
    await page.getByRole('link', { name: 'Задачки' }).first().click();
    await expect(page.locator('.skeleton-board')).toBeVisible();
    await expect(card(page, SUBSTITUTE)).toBeVisible({ timeout: 30_000 });
    await expect(page.locator('.offline-banner')).toBeVisible();
  });
});

test('the board fits the smallest window in both themes and languages', async ({
  page,
  web,
  api,
}, testInfo) => {
  await page.setViewportSize({ width: 960, height: 600 });
  await openBoard(page, { web, api });
  for (const [lang, theme] of [
    ['ru', 'dark'],
    ['en', 'light'],
  ] as const) {
    await page.evaluate(
      ([l, th]) => {
        localStorage.setItem('morvessa_lang', l);
        localStorage.setItem('morvessa_theme', th);
      },
      [lang, theme],
    );
    await page.reload();
    await expect(page.locator('.task-card').first()).toBeVisible();
    await card(page, SPEECH).hover();
    // The columns scroll sideways inside the board; the page itself never does.
    expect(await page.evaluate(() => document.documentElement.scrollWidth)).toBeLessThanOrEqual(
      960,
    );
    await page.screenshot({ path: testInfo.outputPath(`board-${lang}-${theme}.png`) });
  }
  await expect(page.getByRole('heading', { level: 1, name: 'Tasks' })).toBeVisible();
  await expect(page.getByRole('region', { name: 'Urgent', exact: true })).toBeVisible();

  // A touch drag held near the board's right edge scrolls the hidden columns into view.
  const area = page.locator('.board-columns');
  const box = await area.boundingBox();
  const grip = await card(page, SUBSTITUTE).locator('.task-card-grip').boundingBox();
  if (!box || !grip) throw new Error('no boxes');
  const cdp = await page.context().newCDPSession(page);
  const touch = (type: 'touchStart' | 'touchMove' | 'touchEnd', x: number, y: number) =>
    cdp.send('Input.dispatchTouchEvent', {
      type,
      touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }],
    });
  await touch('touchStart', grip.x + 4, grip.y + 4);
  const edge = box.x + box.width - 20;
  for (let i = 0; i < 12; i++) await touch('touchMove', edge, grip.y + 40 + i);
  expect(await area.evaluate((element) => element.scrollLeft)).toBeGreaterThanOrEqual(16 * 10);
  await touch('touchEnd', 0, 0);
});
