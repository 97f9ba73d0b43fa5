import type { Locator, Page } from '@playwright/test';
import { expect, signIn, test } from './fixtures';

// The smallest window the program allows: nothing may overlap, clip or hide behind the ask
// button there.
const MINIMUM = { width: 960, height: 600 };

interface Box {
  x: number;
  y: number;
  width: number;
  height: number;
}

function overlaps(a: Box, b: Box): boolean {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

function inside(inner: Box, outer: Box): boolean {
  return (
    inner.x >= outer.x - 0.5 &&
    inner.y >= outer.y - 0.5 &&
    inner.x + inner.width <= outer.x + outer.width + 0.5 &&
    inner.y + inner.height <= outer.y + outer.height + 0.5
  );
}

async function box(locator: Locator): Promise<Box> {
  const found = await locator.boundingBox();
  if (!found) throw new Error(`${locator.toString()} is not on screen`);
  return found;
}

/** Visible controls and texts of the page, outside the ask button, that it covers. */
async function coveredByAskButton(page: Page): Promise<string[]> {
  return page.evaluate(() => {
    const ask = document.querySelector('.ask-button');
    if (!ask) return ['no ask button'];
    const a = ask.getBoundingClientRect();
    const covered: string[] = [];
    // What lies under the button is what the page shows there with the button gone.
    (ask as HTMLElement).style.visibility = 'hidden';
    for (const element of document.querySelectorAll<HTMLElement>(
      'main button, main a, main input, main select, main textarea, main label, main kbd, main [contenteditable]',
    )) {
      const r = element.getBoundingClientRect();
      const left = Math.max(r.left, a.left);
      const right = Math.min(r.right, a.right);
      const top = Math.max(r.top, a.top);
      const bottom = Math.min(r.bottom, a.bottom);
      if (left >= right || top >= bottom) continue;
      const hit = document.elementFromPoint((left + right) / 2, (top + bottom) / 2);
      if (hit && (hit === element || element.contains(hit))) {
        covered.push(`${element.tagName.toLowerCase()} "${element.textContent?.trim() ?? ''}"`);
      }
    }
    (ask as HTMLElement).style.visibility = '';
    return covered;
  });
}

async function useLanguage(page: Page, language: 'ru' | 'en'): Promise<void> {
  await page.evaluate((lang) => localStorage.setItem('morvessa_lang', lang), language);
}

test.describe('the window at its minimum size', () => {
  test.use({ viewport: MINIMUM });

  for (const language of ['ru', 'en'] as const) {
    test(`the ask button covers nothing (${language})`, async ({ page, web, api }) => {
      await signIn(page, { web, api });
      await useLanguage(page, language);
      const ask = page.locator('.ask-button');

      await page.goto(`${web.url}/mail`);
      await page.locator('.mail-row').first().click();
      await expect(page.locator('.reply-dock.is-closed')).toBeVisible();
      expect(await coveredByAskButton(page)).toEqual([]);
      // Folded, the dock is a strip of buttons, not a third of the window.
      expect((await box(page.locator('.reply-dock'))).height).toBeLessThan(110);

      await page.keyboard.press('r');
      await expect(page.locator('.reply-dock.is-open')).toBeVisible();
      expect(await coveredByAskButton(page)).toEqual([]);
      const send = page.locator('.reply-send');
      expect(overlaps(await box(send), await box(ask))).toBe(false);

      await page.goto(`${web.url}/mail/new`);
      await expect(page.locator('.compose-actions')).toBeVisible();
      expect(await coveredByAskButton(page)).toEqual([]);

      await page.goto(`${web.url}/settings`);
      await expect(page.locator('main h1')).toBeVisible();
      expect(await coveredByAskButton(page)).toEqual([]);
    });
  }

  test('the reader header wraps without crowding the date', async ({ page, web, api }) => {
    await signIn(page, { web, api });
    await page.goto(`${web.url}/mail`);
    await page.locator('.mail-row', { hasText: 'Павлов' }).first().click();
    const date = await box(page.locator('.reader-date'));
    for (const part of ['.reader-from', '.reader-address', '.reader-to']) {
      expect(overlaps(await box(page.locator(part).first()), date), part).toBe(false);
    }
    // The sender's name keeps one line; the address moves down whole.
    const from = page.locator('.reader-from');
    const name = await from.evaluate((element) => {
      const range = document.createRange();
      range.setStart(element.firstChild!, 0);
      range.setEnd(element.firstChild!, element.firstChild!.textContent!.length);
      return range.getClientRects().length;
    });
    expect(name).toBe(1);
  });

  test('"Копия" sits inside its field in the composer and the reply dock', async ({
    page,
    web,
    api,
  }) => {
    await signIn(page, { web, api });
    for (const language of ['ru', 'en'] as const) {
      await useLanguage(page, language);
      await page.goto(`${web.url}/mail/new`);
      const toggle = page.locator('.compose-cc-toggle');
      expect(inside(await box(toggle), await box(page.locator('.address-field').first()))).toBe(
        true,
      );
      await toggle.click();
      for (const field of await page.locator('.address-field').all()) {
        const label = field.locator('.address-label');
        expect(inside(await box(label), await box(field))).toBe(true);
        expect(await label.evaluate((e) => e.scrollWidth <= e.clientWidth)).toBe(true);
      }
    }
  });

  test('the sidebar shows every section and reminders on two lines', async ({ page, web, api }) => {
    await signIn(page, { web, api });
    const nav = page.locator('.sidebar-nav');
    expect(await nav.evaluate((e) => e.scrollHeight <= e.clientHeight + 1)).toBe(true);
    for (const link of await nav.locator('.sidebar-link').all()) {
      expect(inside(await box(link), await box(nav))).toBe(true);
    }
    const title = page.locator('.reminder-title').first();
    await expect(title).toBeVisible();
    const lines = await title.evaluate(
      (e) => e.clientHeight / parseFloat(getComputedStyle(e).lineHeight),
    );
    expect(Math.round(lines)).toBe(2);
  });
});

test('the offline banner and paused jobs follow the server within seconds', async ({
  page,
  web,
  api,
}) => {
  await signIn(page, { web, api });
  await expect(page.locator('.sidebar-job').first()).toBeVisible();
  const banner = page.getByText('Без связи — показываю локальные данные');
  await api.stop();
  // The sidebar asks for running jobs every 4 s; a failed request is enough.
  await expect(banner).toBeVisible({ timeout: 8000 });
  await expect(page.locator('.sidebar-job.is-paused').first()).toContainText(
    'Пауза: нет связи с сервером',
  );
  await expect(page.locator('.sidebar-job .spin')).toHaveCount(0);
  await api.start();
  await expect(banner).toBeHidden({ timeout: 8000 });
  await expect(page.locator('.sidebar-job.is-paused')).toHaveCount(0);
});
