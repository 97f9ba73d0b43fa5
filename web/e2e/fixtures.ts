import { test as base, expect, type Page } from '@playwright/test';
import {
  startAssistantServer,
  startPageServer,
  type AssistantServer,
  type PageServer,
} from './servers';

interface Servers {
  web: PageServer;
  api: AssistantServer;
}

export const test = base.extend<{ api: AssistantServer }, { web: PageServer }>({
  web: [
    async ({}, use) => {
      const dist = process.env.MORVESSA_E2E_DIST;
      if (!dist) throw new Error('MORVESSA_E2E_DIST is not set: the global set-up did not run');
      const web = await startPageServer(dist);
      await use(web);
      await web.stop();
    },
    { scope: 'worker' },
  ],
  api: async ({}, use) => {
    const api = await startAssistantServer();
    await use(api);
    await api.stop();
  },
});

export { expect };

/** Signs in through the login page against the run's assistant server. */
export async function signIn(page: Page, { web, api }: Servers): Promise<void> {
  await page.goto(`${web.url}/`);
  await expect(page).toHaveURL(/\/login$/);
  // The address field is hidden until asked for, unless an address is already saved.
  await expect(page.getByPlaceholder('Ключ доступа')).toBeVisible();
  const other = page.getByRole('button', { name: 'Указать другой сервер' });
  if (await other.isVisible()) await other.click();
  await page.getByPlaceholder('http://localhost:8000').fill(api.url);
  await page.getByPlaceholder('Ключ доступа').fill(api.key);
  await page.getByRole('button', { name: 'Войти' }).click();
  await expect(page.getByRole('heading', { level: 1, name: 'Сводка' })).toBeVisible();
}

export async function apiGet<T>(api: AssistantServer, path: string): Promise<T> {
  const response = await fetch(`${api.url}${path}`, {
    headers: { Authorization: `Bearer ${api.key}` },
  });
  if (!response.ok) throw new Error(`${path}: ${response.status}`);
  return (await response.json()) as T;
}

/** Sends a call to the run's assistant server outside the page, e.g. to its test endpoints. */
export async function apiSend(
  api: AssistantServer,
  method: string,
  path: string,
  body?: unknown,
): Promise<unknown> {
  const response = await fetch(`${api.url}${path}`, {
    method,
    headers: { Authorization: `Bearer ${api.key}`, 'Content-Type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  if (!response.ok) throw new Error(`${method} ${path}: ${response.status}`);
  const text = await response.text();
  return text ? (JSON.parse(text) as unknown) : undefined;
}
