import { defineConfig } from '@playwright/test';

// End-to-end runs use the system's Chromium; no browser is ever downloaded. Every run builds
// the page into its own folder and starts its own servers on free loopback ports.
export default defineConfig({
  testDir: './e2e',
  globalSetup: './e2e/global-setup.ts',
  fullyParallel: false,
  workers: 1,
  timeout: 60_000,
  expect: { timeout: 10_000 },
  reporter: [['list']],
  outputDir: './test-results',
  use: {
    browserName: 'chromium',
    headless: true,
    viewport: { width: 1280, height: 820 },
    locale: 'ru-RU',
    timezoneId: 'Europe/Moscow',
    launchOptions: { executablePath: '/usr/bin/chromium' },
    trace: 'off',
  },
});
