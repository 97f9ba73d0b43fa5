import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { expect, test, type Page } from '@playwright/test';
import { startPageServer, type PageServer } from './servers';

// Each test serves its own copy of the build, so it can stop the server or put a new build in place.
let folder: string;
let web: PageServer;

test.beforeEach(async () => {
  const dist = process.env.MORVESSA_E2E_DIST;
  if (!dist) throw new Error('MORVESSA_E2E_DIST is not set: the global set-up did not run');
  folder = mkdtempSync(join(tmpdir(), 'morvessa-sw-'));
  cpSync(dist, folder, { recursive: true });
  web = await startPageServer(folder);
});

test.afterEach(async () => {
  await web.stop();
  rmSync(folder, { recursive: true, force: true });
});

async function controlled(page: Page) {
  await page.goto(`${web.url}/login`);
  await page.evaluate(() => navigator.serviceWorker.ready);
  // The first load came before the worker; a reload goes through it and fills the cache.
  await page.reload();
  await expect.poll(() => page.evaluate(() => !!navigator.serviceWorker.controller)).toBe(true);
  await expect(page.getByPlaceholder('Ключ доступа')).toBeVisible();
}

test('the page can be installed: head and manifest', async ({ page, request }) => {
  await page.goto(`${web.url}/login`);
  const head = await page.evaluate(() => ({
    lang: document.documentElement.lang,
    title: document.title,
    icon: document.querySelector('link[rel="icon"]')?.getAttribute('href'),
    manifest: document.querySelector('link[rel="manifest"]')?.getAttribute('href'),
    themes: [...document.querySelectorAll('meta[name="theme-color"][media]')].map((m) => [
      m.getAttribute('media'),
      m.getAttribute('content'),
    ]),
    touch: document.querySelector('link[rel="apple-touch-icon"]')?.getAttribute('href'),
    capable: document
      .querySelector('meta[name="apple-mobile-web-app-capable"]')
      ?.getAttribute('content'),
    roots: document.querySelectorAll('#root').length,
  }));
  expect(head).toEqual({
    lang: 'ru',
    title: 'Morvessa',
    icon: '/favicon.svg',
    manifest: '/manifest.webmanifest',
    themes: [
      ['(prefers-color-scheme: dark)', '#0e1013'],
      ['(prefers-color-scheme: light)', '#f4f6f9'],
    ],
    touch: '/apple-touch-icon.png',
    capable: 'yes',
    roots: 1,
  });

  const manifest = await (await request.get(`${web.url}/manifest.webmanifest`)).json();
  expect(manifest).toMatchObject({
    name: 'Morvessa',
    short_name: 'Morvessa',
    id: '/',
    start_url: '/',
    scope: '/',
    display: 'standalone',
    lang: 'ru',
  });
  expect(manifest.shortcuts.map((s: { url: string }) => s.url)).toEqual(['/', '/mail', '/board']);
  for (const icon of manifest.icons as { src: string; sizes: string }[]) {
    const answer = await request.get(`${web.url}${icon.src}`);
    expect(answer.headers()['content-type']).toBe('image/png');
    const png = await answer.body();
    const [width, height] = icon.sizes.split('x').map(Number);
    expect([png.readUInt32BE(16), png.readUInt32BE(20)]).toEqual([width, height]);
  }
});

test('the shell opens without a network, and /api is never answered from the cache', async ({
  page,
}) => {
  await controlled(page);
  await web.stop();
  await page.reload();
  await expect(page.getByPlaceholder('Ключ доступа')).toBeVisible();
  const api = await page.evaluate(() =>
    fetch('/api/health').then(
      (answer) => `answered ${answer.status}`,
      () => 'failed',
    ),
  );
  expect(api).toBe('failed');
});

test('an icon opened in a tab does not become the offline shell', async ({ page }) => {
  await controlled(page);
  await page.goto(`${web.url}/favicon.svg`);
  await web.stop();
  await page.goto(`${web.url}/login`);
  await expect(page.getByPlaceholder('Ключ доступа')).toBeVisible();
});

test('a new build reaches the next navigation at once', async ({ page }) => {
  await controlled(page);
  const index = join(folder, 'index.html');
  writeFileSync(
    index,
    readFileSync(index, 'utf8').replace('<title>', '<meta name="build" content="next" /><title>'),
  );
  await page.goto(`${web.url}/login`);
  await expect(page.locator('meta[name="build"]')).toHaveAttribute('content', 'next');
});
