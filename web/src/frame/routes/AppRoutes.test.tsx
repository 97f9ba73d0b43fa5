import { screen } from '@testing-library/react';
import { expect, it, vi } from 'vitest';
import { fakeServer } from '@/test/fakeServer';
import { renderApp } from '@/test/renderApp';

// The board stands for any section whose page this build does not have.
vi.mock('./pages', async (importOriginal) => {
  const actual = await importOriginal<typeof import('./pages')>();
  return {
    ...actual,
    PAGE_ROUTES: actual.PAGE_ROUTES.filter((route) => route.section !== '/board'),
    PENDING_ROUTES: [{ section: '/board', paths: ['/board', '/board/*'] }],
  };
});

it.each(['/board', '/board/42'])(
  'a link into a section without a page (%s) says so there',
  async (path) => {
    localStorage.setItem('morvessa_token', 'key-1234567890abcdef');
    fakeServer({ '/api/settings': { settings: {} }, '/api/jobs': [], '/api/reminders': [] });
    const app = renderApp(path);
    expect(await screen.findByText('Этого раздела пока нет')).toBeInTheDocument();
    expect(screen.getByRole('heading', { name: 'Задачки' })).toBeInTheDocument();
    expect(app.path()).toBe(path);
  },
);
