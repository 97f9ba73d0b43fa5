import { act, fireEvent, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { fakeServer, json, type FakeServer } from '@/test/fakeServer';
import { installFakeShell, PHONE_AGENT } from '@/test/fakeShell';
import { renderApp } from '@/test/renderApp';

// Every section counts as written, so the whole menu shows whatever pages exist yet.
vi.mock('../routes/pages', async (importOriginal) => {
  const actual = await importOriginal<typeof import('../routes/pages')>();
  const { NAVIGATION } = await import('./navigation');
  return { ...actual, AVAILABLE_SECTIONS: new Set(NAVIGATION.map((entry) => entry.path)) };
});

const soon = () => new Date(Date.now() + 20 * 60_000).toISOString();
const past = () => new Date(Date.now() - 5 * 60_000).toISOString();

function signedInServer(overrides: Record<string, unknown> = {}): FakeServer {
  localStorage.setItem('morvessa_token', 'key-1234567890abcdef');
  localStorage.setItem('morvessa_api', 'http://127.0.0.1:8000');
  return fakeServer({
    '/api/settings': { settings: {} },
    '/api/emails/unread-server': { ok: true, unread: 0 },
    '/api/jobs': [],
    '/api/reminders': [],
    '/api/dashboard': { mail: { unanswered: 1, unread: 2, days: 7 } },
    ...overrides,
  });
}

const sidebar = () => document.querySelector('aside.sidebar') as HTMLElement;

// The summary page and the ask window are lazy chunks; compiling them on first use can outlast a
// query's wait on a busy machine, so they are loaded before the cases start.
beforeAll(async () => {
  await Promise.all([import('@/pages/summary/SummaryPage'), import('./AskWindow')]);
});
beforeEach(() => localStorage.setItem('morvessa_lang', 'ru'));

describe('layout', () => {
  it('sends everyone who is not signed in to the login page', async () => {
    const app = renderApp('/');
    expect(await screen.findByPlaceholderText('Ключ доступа')).toBeInTheDocument();
    expect(app.path()).toBe('/login');
  });

  it('redirects unknown paths to the summary', async () => {
    signedInServer();
    const app = renderApp('/no/such/page');
    await waitFor(() => expect(app.path()).toBe('/'));
  });

  it('shows the unread count from the mail server and falls back to the local count', async () => {
    const server = signedInServer({ '/api/emails/unread-server': { ok: false, unread: null } });
    server.on('/api/emails/unread-count', { unread: 0 });
    renderApp('/');
    await screen.findAllByText('без ответа');
    expect(within(sidebar()).queryByTitle('Непрочитанных писем на почтовом сервере')).toBeNull();
    expect(
      server.requests.some((r) =>
        r.url.endsWith('/api/emails/unread-count?kind=personal&direction=inbound'),
      ),
    ).toBe(true);

    server.on('/api/emails/unread-count', { unread: 7 });
    act(() => {
      window.dispatchEvent(new Event('morvessa:mail-flags'));
    });
    await waitFor(() =>
      expect(
        within(sidebar()).getAllByTitle('Непрочитанных писем на почтовом сервере')[0],
      ).toHaveTextContent('7'),
    );
  });

  it('shows running jobs with their label, share done or turn, and message', async () => {
    signedInServer({
      '/api/jobs': [
        {
          id: 1,
          type: 'imap_sync',
          status: 'running',
          message: 'INBOX: 40 из 80',
          progress_current: 40,
          progress_total: 80,
        },
        { id: 2, type: 'email_index', status: 'done', message: 'готово' },
        { id: 3, type: 'mystery_job', status: 'queued', message: null },
      ],
    });
    renderApp('/');
    expect(await within(sidebar()).findByText('Синхронизация почты')).toBeInTheDocument();
    expect(within(sidebar()).getByText('INBOX: 40 из 80')).toBeInTheDocument();
    expect(within(sidebar()).getByText('50 %')).toBeInTheDocument();
    expect(within(sidebar()).getByText('mystery_job')).toBeInTheDocument();
    expect(within(sidebar()).getByText('В очереди')).toBeInTheDocument();
    expect(within(sidebar()).queryByText('Индексация писем')).toBeNull();
  });

  it('keeps the sidebar working when jobs and reminders come in an unexpected shape', async () => {
    signedInServer({
      '/api/jobs': [
        { id: 1, type: 'imap_sync', status: 'running', message: { text: 'INBOX' } },
        { id: 2, type: 'email_index', status: 'queued', message: 42 },
      ],
      '/api/reminders': [{ id: 'a1', title: 'Позвонить маме', remind_at: past(), said: {} }],
    });
    renderApp('/');
    expect(await within(sidebar()).findByText('Синхронизация почты')).toBeInTheDocument();
    expect(within(sidebar()).getByText('Индексация писем')).toBeInTheDocument();
    expect(await within(sidebar()).findByText('Позвонить маме')).toBeInTheDocument();
    expect(within(sidebar()).getByText('сейчас')).toBeInTheDocument();
  });

  it('removes a snoozed reminder at once even when the request fails, then reloads', async () => {
    const server = signedInServer({
      '/api/reminders': [
        { id: 'a1', title: 'Позвонить маме', remind_at: past() },
        { id: 'b2', title: 'Купить хлеб', remind_at: soon() },
      ],
    });
    let fail: () => void = () => {};
    server.on(
      'POST /api/reminders/a1/snooze',
      () =>
        new Promise<Response>((resolve) => {
          fail = () => resolve(json({ detail: 'Ошибка сервера' }, 500));
        }),
    );
    renderApp('/');
    const item = await within(sidebar()).findByText('Позвонить маме');
    expect(within(sidebar()).getByText('сейчас')).toBeInTheDocument();
    // Only a due reminder can be snoozed; both can be dismissed.
    expect(within(sidebar()).getAllByRole('button', { name: 'Отложить на 30 минут' })).toHaveLength(
      1,
    );
    expect(within(sidebar()).getAllByRole('button', { name: 'Снять напоминание' })).toHaveLength(2);

    await userEvent.click(within(sidebar()).getByRole('button', { name: 'Отложить на 30 минут' }));
    expect(item).not.toBeInTheDocument();
    const snooze = server.requests.find((r) => r.url.endsWith('/api/reminders/a1/snooze'))!;
    expect(await snooze.json()).toEqual({ minutes: 30 });

    // The server kept it: the reload after the failure brings it back.
    fail();
    expect(await within(sidebar()).findByText('Позвонить маме')).toBeInTheDocument();
  });

  it('signs out and lands on the login page', async () => {
    signedInServer();
    const app = renderApp('/');
    await userEvent.click(await within(sidebar()).findByRole('button', { name: 'Выйти' }));
    await waitFor(() => expect(app.path()).toBe('/login'));
    expect(localStorage.getItem('morvessa_token')).toBeNull();
  });

  it('opens the ask window, closes it with Escape or the backdrop and reloads the page', async () => {
    const server = signedInServer();
    renderApp('/');
    await screen.findAllByText('без ответа');
    const dashboards = () => server.requests.filter((r) => r.url.endsWith('/api/dashboard')).length;
    const before = dashboards();

    await userEvent.click(screen.getByRole('button', { name: 'Попроси Morvessa' }));
    const dialog = await screen.findByRole('dialog', { name: 'Попроси Morvessa' });
    expect(within(dialog).getByText('Начни разговор')).toBeInTheDocument();
    // The window takes the focus in an effect after it has mounted.
    await waitFor(() =>
      expect(within(dialog).getByRole('button', { name: 'Закрыть' })).toHaveFocus(),
    );
    await userEvent.keyboard('{Escape}');
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(screen.getByRole('button', { name: 'Попроси Morvessa' })).toHaveFocus();
    await waitFor(() => expect(dashboards()).toBeGreaterThan(before));

    await userEvent.click(screen.getByRole('button', { name: 'Попроси Morvessa' }));
    fireEvent.mouseDown((await screen.findByRole('dialog')).parentElement!);
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('switches the language of the whole frame', async () => {
    signedInServer();
    renderApp('/');
    await within(sidebar()).findByText('Сводка');
    await userEvent.click(within(sidebar()).getByRole('button', { name: 'EN' }));
    expect(within(sidebar()).getByText('Summary')).toBeInTheDocument();
    expect(document.documentElement.lang).toBe('en');
    expect(screen.getByRole('heading', { level: 1 })).toHaveTextContent('Summary');
    await userEvent.click(within(sidebar()).getByRole('button', { name: 'RU' }));
    expect(within(sidebar()).getByText('Сводка')).toBeInTheDocument();
  });

  it('turns the shell background poll into a window event in the desktop program', async () => {
    signedInServer();
    const handlers = new Map<string, (payload: unknown) => void>();
    installFakeShell({});
    window.__MORVESSA__!.listen = (event, handler) => {
      handlers.set(event, handler);
      return () => handlers.delete(event);
    };
    let polls = 0;
    window.addEventListener('morvessa:background-poll', () => (polls += 1));
    renderApp('/');
    await waitFor(() => expect(handlers.has('background-poll')).toBe(true));
    handlers.get('background-poll')!(null);
    expect(polls).toBe(1);
  });

  it('on a phone reloads the page when the network returns, unless a reply is being written', async () => {
    const server = signedInServer();
    installFakeShell({ saved_server: () => null, peers: () => [] }, PHONE_AGENT);
    renderApp('/');
    await screen.findAllByText('без ответа');
    const dashboards = () => server.requests.filter((r) => r.url.endsWith('/api/dashboard')).length;
    const before = dashboards();
    act(() => {
      window.dispatchEvent(new Event('morvessa:network-restored'));
    });
    await waitFor(() => expect(dashboards()).toBeGreaterThan(before));

    const dock = document.createElement('div');
    dock.setAttribute('data-reply-dock-open', '');
    document.body.appendChild(dock);
    const settled = dashboards();
    act(() => {
      window.dispatchEvent(new Event('morvessa:network-restored'));
    });
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect(server.requests.filter((r) => r.url.endsWith('/api/dashboard')).length).toBe(settled);
    dock.remove();
  });
});
