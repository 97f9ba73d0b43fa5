// Callbacks passed to page.evaluate run in the browser.
/// <reference lib="dom" />
import { expect, signIn, test } from './fixtures';

test.describe('answers the page cannot use', () => {
  for (const [name, body, contentType] of [
    ['a list instead of the summary', '[1,2,3]', 'application/json'],
    ['a field of the wrong type', '{"mail":{},"urgent":"много"}', 'application/json'],
    ['a page of HTML', '<html><body>proxy error</body></html>', 'text/html'],
  ] as const) {
    test(`shows an error, not a blank page: ${name}`, async ({ page, web, api }) => {
      await signIn(page, { web, api });
      await page.route('**/api/dashboard', (route) =>
        route.fulfill({
          status: 200,
          contentType,
          body,
          headers: { 'Access-Control-Allow-Origin': web.url },
        }),
      );
      await page.reload();
      await expect(page.getByRole('alert')).toBeVisible();
      await expect(page.getByRole('heading', { level: 1, name: 'Сводка' })).toBeVisible();
      await expect(page.locator('aside.sidebar')).toBeVisible();
    });
  }

  test('never renders what the server sends as HTML', async ({ page, web, api }) => {
    await signIn(page, { web, api });
    const title = '<img src=x onerror="window.__injected=1">Отчёт';
    const summary = '<script>window.__injected=2</script><b>Созвон</b>';
    await page.route('**/api/dashboard', (route) =>
      route.fulfill({
        status: 200,
        contentType: 'application/json',
        headers: { 'Access-Control-Allow-Origin': web.url },
        body: JSON.stringify({
          mail: { unanswered: 1, unread: 1, days: 14 },
          urgent: [{ id: 'a1', title, due_at: null, due_text: '<i>завтра</i>', overdue: false }],
          reminders_due: [{ title: '<u>Позвонить</u>', task_id: null }],
          events: [
            {
              uid: 'x',
              start: new Date().toISOString(),
              end: null,
              all_day: true,
              summary,
              location: '<a href="javascript:alert(1)">тут</a>',
              optional: false,
              overlap: false,
            },
          ],
          calendar_error: null,
        }),
      }),
    );
    await page.reload();
    await expect(page.getByText(title)).toBeVisible();
    await expect(page.getByText(summary)).toBeVisible();
    await expect(page.getByText('<i>завтра</i>')).toBeVisible();
    const summaryPage = page.locator('.summary');
    await expect(summaryPage.locator('img, script, b, i, u, a[href^="javascript"]')).toHaveCount(0);
    expect(
      await page.evaluate(() => (window as { __injected?: number }).__injected),
    ).toBeUndefined();
  });
});
