import type { Locator, Page } from '@playwright/test';
import { apiGet, expect, signIn, test } from './fixtures';
import type { AssistantServer } from './servers';

interface ServerEvent {
  uid: string | null;
  start: string;
  summary: string;
  note: string | null;
  optional: boolean;
}

// The sample server lays out its days in this machine's zone; the page must see the same days.
test.use({ timezoneId: Intl.DateTimeFormat().resolvedOptions().timeZone });

const pad = (n: number) => String(n).padStart(2, '0');
const day = (offset = 0) => {
  const d = new Date();
  d.setDate(d.getDate() + offset);
  return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;
};

async function serverEvents(api: AssistantServer, days = 14): Promise<ServerEvent[]> {
  const answer = await apiGet<{ events: ServerEvent[] }>(
    api,
    `/api/calendar/events?start=${day(-1)}&days=${days}`,
  );
  return answer.events;
}

async function addFault(api: AssistantServer, fault: Record<string, unknown>): Promise<void> {
  const response = await fetch(`${api.url}/api/_test/faults`, {
    method: 'POST',
    headers: { Authorization: `Bearer ${api.key}`, 'Content-Type': 'application/json' },
    body: JSON.stringify(fault),
  });
  if (!response.ok) throw new Error(`fault: ${response.status}`);
}

const meeting = (scope: Page | Locator, summary: string): Locator =>
  scope.getByRole('article', { name: summary, exact: true });

/** Moves one day (or week) on and waits until that range has been loaded. */
async function forward(page: Page): Promise<void> {
  const heading = await page.locator('.calendar-heading').textContent();
  await page.getByRole('button', { name: 'Вперёд' }).click();
  await expect(page.locator('.calendar-heading')).not.toHaveText(heading ?? '');
  await expect(page.locator('.skeleton-group')).toHaveCount(0);
}

async function openCalendar(page: Page, servers: Parameters<typeof signIn>[1]): Promise<void> {
  await signIn(page, servers);
  await page.getByRole('link', { name: 'Календарь' }).first().click();
  await expect(page.getByRole('heading', { level: 1, name: 'Календарь' })).toBeVisible();
  await expect(page.locator('.event-card').first()).toBeVisible();
}

const PARENTS = 'Встреча с родительским комитетом 11-х классов';
const CONSULT = 'Консультация управления по ГИА (онлайн)';

test.describe('calendar', () => {
  test('the day plan marks clashes, breaks, the running meeting and the secondary list', async ({
    page,
    web,
    api,
  }, testInfo) => {
    await openCalendar(page, { web, api });
    await expect(page.getByText('сегодня', { exact: true })).toBeVisible();
    await expect(page.getByRole('heading', { level: 2, name: /· план на день$/ })).toBeVisible();
    await expect(meeting(page, 'День самоуправления').getByText('весь день')).toBeVisible();
    await expect(meeting(page, 'Совещание при директоре').getByText('сейчас')).toBeVisible();
    const clash = page.getByRole('region', { name: 'Одновременно' });
    await expect(meeting(clash, PARENTS)).toBeVisible();
    await expect(meeting(clash, CONSULT)).toBeVisible();
    await expect(page.locator('.day-break').first()).toHaveText(/^(без перерыва|перерыв .+)$/);
    const secondary = page.getByRole('region', { name: 'Вспомогательные' });
    await expect(secondary.locator('.day-secondary-head')).toHaveText('Вспомогательные · 1');
    await expect(
      secondary.locator('.event-card', { hasText: 'Функциональная грамотность' }),
    ).toBeVisible();
    await expect(meeting(page, PARENTS).getByText('Взять смету выпускного')).toBeVisible();
    // An event without uid can get neither a note nor the secondary mark.
    const broadcast = meeting(page, 'Трансляция совещания министерства');
    await expect(broadcast.getByRole('button')).toHaveCount(0);
    await page.screenshot({ path: testInfo.outputPath('day.png'), fullPage: true });

    // Moving a meeting to the secondary list and back.
    await meeting(clash, CONSULT).getByRole('button', { name: 'Во вспомогательные' }).click();
    await expect(meeting(secondary, CONSULT)).toBeVisible();
    await expect(meeting(page.getByRole('region', { name: 'Одновременно' }), PARENTS)).toHaveCount(
      0,
    );
    await expect
      .poll(async () => (await serverEvents(api)).find((e) => e.summary === CONSULT)?.optional)
      .toBe(true);
    await meeting(secondary, CONSULT).getByRole('button', { name: 'В план' }).click();
    await expect(
      meeting(page.getByRole('region', { name: 'Одновременно' }), CONSULT),
    ).toBeVisible();

    // Tomorrow: the briefing was moved to the secondary list; the staff meeting shows people.
    await page.getByRole('button', { name: 'Вперёд' }).click();
    await expect(page.getByText('сегодня', { exact: true })).toHaveCount(0);
    await expect(meeting(secondary, 'Инструктаж организаторов пробного ОГЭ')).toBeVisible();
    const council = meeting(page, 'Педагогический совет');
    await council.getByRole('button', { name: 'ещё 3' }).click();
    await expect(council.getByText('Участники · 6')).toBeVisible();
    await expect(council.getByText('отказался')).toBeVisible();
    await council.getByRole('button', { name: 'свернуть' }).click();
    await expect(council.getByText('Участники · 6')).toHaveCount(0);
    await page.getByRole('button', { name: 'Сегодня' }).click();
    await expect(page.getByText('сегодня', { exact: true })).toBeVisible();
  });

  test('keeps a private note on a meeting, also while offline', async ({ page, web, api }) => {
    await openCalendar(page, { web, api });
    const target = meeting(page, CONSULT);
    await target.getByRole('button', { name: 'Заметка' }).click();
    const field = target.getByPlaceholder('Что помнить об этой встрече');
    await field.fill('Спросить про сроки');
    await field.press('Escape');
    await expect(field).toHaveCount(0);
    await target.getByRole('button', { name: 'Заметка' }).click();
    await field.fill('Спросить про сроки апелляций');
    await field.press('Control+Enter');
    await expect(
      target.getByRole('button', { name: /Спросить про сроки апелляций/ }),
    ).toBeVisible();
    await expect
      .poll(async () => (await serverEvents(api)).find((e) => e.summary === CONSULT)?.note)
      .toBe('Спросить про сроки апелляций');

    // Offline the note is queued, shows at once and reaches the server after reconnecting.
    await api.stop();
    await target.getByTitle('Изменить заметку').click();
    await field.fill('Взять распечатку');
    await target.getByRole('button', { name: 'Сохранить' }).click();
    await expect(target.getByRole('button', { name: /Взять распечатку/ })).toBeVisible();
    await expect(target.getByText('ждёт связи')).toBeVisible();
    await page.reload();
    await expect(
      meeting(page, CONSULT).getByRole('button', { name: /Взять распечатку/ }),
    ).toBeVisible();
    await api.start();
    await page.evaluate(() => window.dispatchEvent(new Event('online')));
    await expect(page.locator('.offline-banner')).toBeHidden();
    await expect
      .poll(async () => (await serverEvents(api)).find((e) => e.summary === CONSULT)?.note)
      .toBe('Взять распечатку');
  });

  test('deletes one occurrence or the whole series, and a single meeting', async ({
    page,
    web,
    api,
  }) => {
    const series = async () =>
      (await serverEvents(api, 40)).filter((e) => e.summary === 'Планёрка');
    const before = (await series()).length;
    await openCalendar(page, { web, api });
    // Find the next weekday with a stand-up.
    while ((await meeting(page, 'Планёрка').count()) === 0) await forward(page);
    const writes: string[] = [];
    page.on('request', (r) => {
      if (r.url().includes('/api/calendar/events/delete')) writes.push(r.postData() ?? '');
    });
    await meeting(page, 'Планёрка').getByRole('button', { name: 'Удалить' }).click();
    let dialog = page.getByRole('dialog', { name: 'Удалить повторяющуюся встречу?' });
    await expect(dialog.getByText(/^Планёрка · \d+ \S+, 08:30$/)).toBeVisible();
    await dialog.getByRole('button', { name: 'Отмена' }).click();
    expect(writes).toEqual([]);

    await meeting(page, 'Планёрка').getByRole('button', { name: 'Удалить' }).click();
    await dialog.getByRole('button', { name: 'Только этот раз' }).click();
    await expect(meeting(page, 'Планёрка')).toHaveCount(0);
    expect(JSON.parse(writes[0]).series).toBe(false);
    expect((await series()).length).toBe(before - 1);

    do await forward(page);
    while ((await meeting(page, 'Планёрка').count()) === 0);
    await meeting(page, 'Планёрка').getByRole('button', { name: 'Удалить' }).click();
    dialog = page.getByRole('dialog', { name: 'Удалить повторяющуюся встречу?' });
    await dialog.getByRole('button', { name: 'Всю серию' }).click();
    await expect(meeting(page, 'Планёрка')).toHaveCount(0);
    expect(JSON.parse(writes[1]).series).toBe(true);
    expect(await series()).toEqual([]);

    await page.getByRole('button', { name: 'Сегодня' }).click();
    await meeting(page, PARENTS).getByRole('button', { name: 'Удалить' }).click();
    const single = page.getByRole('dialog', { name: 'Удалить встречу?' });
    await single.getByRole('button', { name: 'Удалить' }).click();
    await expect(meeting(page, PARENTS)).toHaveCount(0);
    expect((await serverEvents(api)).some((e) => e.summary === PARENTS)).toBe(false);
  });

  test('the week shows seven days from Monday with today marked; server failures read as errors', async ({
    page,
    web,
    api,
  }, testInfo) => {
    await openCalendar(page, { web, api });
    await page.getByRole('button', { name: 'Неделя' }).click();
    const week = page.locator('.week-view');
    await expect(week.locator('.week-day')).toHaveCount(7);
    await expect(week.locator('.week-day').first()).toHaveAttribute('aria-label', /^пн /);
    await expect(week.locator('.week-day.is-today')).toHaveCount(1);
    await expect(
      page.getByRole('heading', { level: 2, name: /^\d+ \S+ — \d+ \S+$/ }),
    ).toBeVisible();
    const today = week.locator('.week-day.is-today');
    await expect(today.getByTitle('Наложение').first()).toBeVisible();
    await expect(today.getByText('вспомогательные')).toBeVisible();
    await expect(today.getByText('кабинет 210 · 2 чел.')).toBeVisible();
    await page.screenshot({ path: testInfo.outputPath('week.png'), fullPage: true });

    // The server's own calendar error, then no answer at all for a week never cached.
    await addFault(api, {
      method: 'GET',
      path: '/api/calendar/events',
      body: { ok: false, error: 'CalDAV-сервер не ответил', events: [] },
      times: 1,
    });
    await page.getByRole('button', { name: 'Вперёд' }).click();
    await expect(page.getByRole('alert')).toHaveText(
      'CalDAV-сервер не ответил · настроить календарь',
    );
    await addFault(api, { method: 'GET', path: '/api/calendar/events', status: 500, times: 1 });
    await page.getByRole('button', { name: 'Вперёд' }).click();
    await expect(page.getByRole('alert')).toHaveText('Календарь недоступен · настроить календарь');
    await expect(page.getByRole('link', { name: 'настроить календарь' })).toHaveAttribute(
      'href',
      '/settings',
    );
    await page.getByRole('button', { name: 'Вперёд' }).click();
    await expect(page.getByRole('alert')).toHaveCount(0);
    await week.locator('.week-day').first().getByRole('button').click();
    await expect(page.getByRole('heading', { level: 2, name: /· план на день$/ })).toBeVisible();
  });
});

test('the calendar fits the smallest window in both themes and languages', async ({
  page,
  web,
  api,
}, testInfo) => {
  await page.setViewportSize({ width: 960, height: 600 });
  await openCalendar(page, { web, api });
  for (const [lang, theme, view] of [
    ['ru', 'light', 'День'],
    ['en', 'dark', 'Week'],
  ] as const) {
    await page.evaluate(
      ([l, th]) => {
        localStorage.setItem('morvessa_lang', l);
        localStorage.setItem('morvessa_theme', th);
      },
      [lang, theme],
    );
    await page.reload();
    await page.getByRole('button', { name: view, exact: true }).click();
    await expect(page.locator('.event-card, .week-event').first()).toBeVisible();
    expect(await page.evaluate(() => document.documentElement.scrollWidth)).toBeLessThanOrEqual(
      960,
    );
    await page.screenshot({ path: testInfo.outputPath(`calendar-${lang}-${theme}.png`) });
  }
  await expect(
    page.getByRole('heading', { level: 2, name: /^\d+ \S+ — \S+ \d+$|—/ }),
  ).toBeVisible();
});
