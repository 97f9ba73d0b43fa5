import { render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { MemoryRouter } from 'react-router-dom';
import { describe, expect, it } from 'vitest';
import { installFakeFetch, json } from '@/test/fakeServer';
import JobsPage from './JobsPage';

const run = (id: string, type: string, status: string) => ({
  id,
  type,
  status,
  message: null,
  error: null,
  progress_current: null,
  progress_total: null,
  created_at: new Date().toISOString(),
  started_at: null,
  finished_at: null,
});

function serve(overrides: Record<string, unknown> = {}) {
  const routes: Record<string, unknown> = {
    '/api/jobs/types': ['email_index', 'email_reindex', 'vacuum_db'],
    '/api/jobs?limit=50': [run('1', 'email_index', 'queued')],
    '/api/jobs/index/stats': { emails_indexed: 40, emails_total: 120, chunks: 77, kinds: {} },
    '/api/models/loaded': {
      available: false,
      total_bytes: 0,
      models: [{ name: 'qwen2.5:7b' }, { name: 'bge-m3' }],
    },
    'POST /api/jobs/vacuum_db/start': { id: '9' },
    ...overrides,
  };
  return installFakeFetch((request) => {
    const url = new URL(request.url, 'http://localhost');
    const path = `${url.pathname}${url.search}`;
    const key = request.method === 'GET' ? path : `${request.method} ${path}`;
    return key in routes ? json(routes[key]) : json({ detail: 'Не найдено' }, 404);
  });
}

const launcher = (type: string) =>
  document.querySelector<HTMLElement>(`.jobs-launcher[data-type="${type}"]`)!;

describe('the jobs page', () => {
  it('shows the figures and launchers as the server reports them', async () => {
    serve();
    render(<JobsPage />, { wrapper: MemoryRouter });
    // Without an eligible count the total is the denominator.
    expect(await screen.findByText('40 / 120')).toBeTruthy();
    // Models unavailable: no size, but the names are still listed, marked as more than one.
    const memory = screen.getByText('в памяти: qwen2.5:7b, bge-m3').closest('.jobs-stat')!;
    expect(within(memory as HTMLElement).getByText('—')).toBeTruthy();
    expect(memory.classList.contains('is-warning')).toBe(true);
    // A queued run keeps its type's launcher busy.
    await waitFor(() =>
      expect(within(launcher('email_index')).getByRole('button').textContent).toBe('Выполняется'),
    );
    expect(within(launcher('email_index')).getByRole('button')).toHaveProperty('disabled', true);
    expect(within(launcher('email_reindex')).getByRole('button')).toHaveProperty('disabled', false);
  });

  it('a type the page does not know shows its raw name and starts without asking', async () => {
    const server = serve();
    render(<JobsPage />, { wrapper: MemoryRouter });
    await waitFor(() => expect(launcher('vacuum_db')).toBeTruthy());
    expect(launcher('vacuum_db').textContent).toBe('vacuum_dbЗапустить');
    await userEvent.click(within(launcher('vacuum_db')).getByRole('button', { name: 'Запустить' }));
    await waitFor(() =>
      expect(
        server.requests.some((r) => r.method === 'POST' && r.url.endsWith('/vacuum_db/start')),
      ).toBe(true),
    );
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('a history that cannot be read keeps the page usable and says why', async () => {
    serve({ '/api/jobs?limit=50': { jobs: 'нет' } });
    render(<JobsPage />, { wrapper: MemoryRouter });
    expect((await screen.findByRole('status')).textContent).toContain(
      'Сервер прислал список операций в неожиданном виде',
    );
    expect(screen.queryByText('Операций ещё не было')).toBeNull();
    expect(screen.getByText('40 / 120')).toBeTruthy();
  });
});
