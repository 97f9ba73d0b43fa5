import type { Page } from '@playwright/test';
import { expect } from './fixtures';
import type { AssistantServer } from './servers';

/** One call to the run's assistant server, as a test sets up or reads back its state. */
export async function apiCall<T>(
  api: AssistantServer,
  path: string,
  { method = 'GET', body }: { method?: string; body?: unknown } = {},
): Promise<T> {
  const response = await fetch(`${api.url}${path}`, {
    method,
    headers: { Authorization: `Bearer ${api.key}`, 'Content-Type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  if (!response.ok) throw new Error(`${method} ${path}: ${response.status}`);
  return (await response.json()) as T;
}

/** Opens the context page from the sidebar and waits for its sections. */
export async function openContext(page: Page): Promise<void> {
  await page.getByRole('link', { name: 'Мой контекст' }).first().click();
  await expect(page.getByRole('heading', { level: 1, name: 'Мой контекст' })).toBeVisible();
  await expect(page.getByRole('heading', { name: 'С чего начать и что нажимать' })).toBeVisible();
}
