// Callbacks passed to page.evaluate run in the browser.
/// <reference lib="dom" />
import type { Page } from '@playwright/test';
import { expect, signIn, test } from './fixtures';

/** Animations that would run for ever, described for a readable failure. */
const endlessAnimations = (page: Page) =>
  page.evaluate(() =>
    document
      .getAnimations()
      .filter((a) => a.playState === 'running' && a.effect?.getTiming().iterations === Infinity)
      .map((a) => {
        const target = (a.effect as KeyframeEffect | null)?.target;
        return `${(a as CSSAnimation).animationName} on ${target?.className ?? '?'}`;
      }),
  );

test('while server jobs run, the summary and the mail list hold still', async ({
  page,
  web,
  api,
}) => {
  await signIn(page, { web, api });
  // The demo data: one job sorting letters with a count, one waiting its turn without one.
  const sorting = page.locator('.sidebar-job', { hasText: 'Разбор писем' });
  await expect(sorting.locator('.sidebar-job-value')).toHaveText(/^\d+ %$/);
  await expect(sorting.getByRole('progressbar')).toHaveAttribute('aria-valuenow', /\d+/);
  const indexing = page.locator('.sidebar-job', { hasText: 'Индексация писем' });
  await expect(indexing.locator('.sidebar-job-message')).toHaveText('В очереди');
  await expect(indexing.locator('.job-progress-track')).toHaveClass(/is-waiting/);
  await page.waitForTimeout(600);
  expect(await endlessAnimations(page)).toEqual([]);

  await page.locator('a.sidebar-link[href="/mail"]').click();
  await expect(page.locator('.mail-row').first()).toBeVisible();
  await page.waitForTimeout(600);
  expect(await endlessAnimations(page)).toEqual([]);
});

test('with less motion asked for, shimmers stop and spinners turn slower', async ({
  page,
  web,
}) => {
  await page.emulateMedia({ reducedMotion: 'reduce' });
  await page.goto(`${web.url}/login`);
  const timing = await page.evaluate(() => {
    const skeleton = document.createElement('span');
    skeleton.className = 'skeleton';
    const spinner = document.createElement('span');
    spinner.className = 'spin';
    document.body.append(skeleton, spinner);
    // What still moves after the placeholder's first moment, and for how long each time.
    const moving = (element: Element) =>
      element
        .getAnimations()
        .filter((a) => Number(a.effect?.getComputedTiming().endTime) > 200)
        .map((a) => a.effect?.getTiming().duration);
    return { skeleton: moving(skeleton), spinner: moving(spinner) };
  });
  expect(timing).toEqual({ skeleton: [], spinner: [2400] });
});
