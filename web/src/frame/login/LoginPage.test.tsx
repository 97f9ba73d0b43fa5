import { screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it } from 'vitest';
import { fakeServer, installFakeFetch, json } from '@/test/fakeServer';
import { installFakeShell, PHONE_AGENT } from '@/test/fakeShell';
import { renderApp } from '@/test/renderApp';

const keyField = () => screen.getByPlaceholderText('Ключ доступа');

describe('login page', () => {
  it('in the desktop program without a saved address shows only the key until asked', async () => {
    installFakeShell({});
    renderApp('/login');
    expect(keyField()).toHaveFocus();
    expect(keyField()).toHaveAttribute('type', 'password');
    expect(keyField()).toHaveAttribute('autocomplete', 'current-password');
    expect(screen.queryByPlaceholderText('http://localhost:8000')).toBeNull();
    await userEvent.click(screen.getByRole('button', { name: 'Указать другой сервер' }));
    const address = screen.getByPlaceholderText('http://localhost:8000');
    expect(address).toHaveValue('http://127.0.0.1:8000');
    // Outside a phone the address follows the key.
    expect(
      keyField().compareDocumentPosition(address) & Node.DOCUMENT_POSITION_FOLLOWING,
    ).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Указать другой сервер' })).toBeNull();
  });

  it('on a phone puts the address first and warns about an address of the phone itself', async () => {
    installFakeShell({}, PHONE_AGENT);
    localStorage.setItem('morvessa_api', 'http://localhost:8000');
    renderApp('/login');
    const address = screen.getByPlaceholderText('http://192.168.1.10');
    expect(keyField()).not.toHaveFocus();
    expect(
      address.compareDocumentPosition(keyField()) & Node.DOCUMENT_POSITION_FOLLOWING,
    ).toBeTruthy();
    expect(screen.getByRole('status')).toHaveTextContent('Этот адрес ведёт в сам телефон.');
    await userEvent.clear(address);
    await userEvent.type(address, 'http://192.168.1.10:8000');
    expect(screen.getByText(/Адрес получен из QR/)).toBeInTheDocument();
  });

  it('refuses a wrong key, then signs in with the right one at the address typed', async () => {
    const server = fakeServer({
      'POST /api/auth/login': async (request: Request) => {
        const body = (await request.json()) as { token: string };
        return body.token === 'secret' ? json({ ok: true }) : json({ detail: 'bad' }, 401);
      },
      '/api/dashboard': {},
    });
    localStorage.setItem('morvessa_api', 'http://127.0.0.1:8000');
    const app = renderApp('/login');
    const submit = screen.getByRole('button', { name: 'Войти' });
    expect(submit).toBeDisabled();

    const address = screen.getByPlaceholderText('http://localhost:8000');
    await userEvent.clear(address);
    await userEvent.type(address, 'http://10.0.0.5:8000/');
    await userEvent.type(keyField(), 'wrong');
    await userEvent.click(submit);
    expect(await screen.findByRole('alert')).toHaveTextContent('Неверный ключ доступа');
    expect(localStorage.getItem('morvessa_token')).toBeNull();
    expect(localStorage.getItem('morvessa_api')).toBe('http://10.0.0.5:8000');
    expect(server.requests[0].url).toBe('http://10.0.0.5:8000/api/auth/login');

    await userEvent.clear(keyField());
    await userEvent.type(keyField(), 'secret');
    await userEvent.click(screen.getByRole('button', { name: 'Войти' }));
    await waitFor(() => expect(app.path()).toBe('/'));
    expect(localStorage.getItem('morvessa_token')).toBe('secret');
  });

  it('signs in through the private-network bridge that the enrollment opened', async () => {
    installFakeShell({
      accept_enrollment: () => ({
        title: 'Mac подключён',
        server_url: 'http://office:8000',
        token: 'k1',
      }),
      peer_address: () => '100.64.0.9',
      bridge_to: () => 'http://127.0.0.1:8019',
    });
    // The server answers only through the bridge, as a peer of the private network.
    const net = installFakeFetch((request) => {
      if (!request.url.startsWith('http://127.0.0.1:8019/')) throw new TypeError('Failed to fetch');
      return json({ ok: true });
    });
    const app = renderApp('/login');
    const chooser = document.querySelector('input[type="file"]') as HTMLInputElement;
    await userEvent.upload(chooser, new File(['код'], 'office.morvessa', { type: 'text/plain' }));
    await screen.findByText('Адрес сервера и ключ доступа заполнены.');
    await waitFor(() =>
      expect(net.requests.some((r) => r.url.startsWith('http://127.0.0.1:8019/api/health'))).toBe(
        true,
      ),
    );
    // The user reads the outcome while the bridge is set up, then signs in.
    await new Promise((resolve) => setTimeout(resolve, 50));
    await userEvent.click(screen.getByRole('button', { name: 'Войти' }));
    await waitFor(() => expect(app.path()).toBe('/'));
    expect(net.requests.find((r) => r.url.endsWith('/api/auth/login'))?.url).toBe(
      'http://127.0.0.1:8019/api/auth/login',
    );
    expect(localStorage.getItem('morvessa_api')).toBe('http://office:8000');
  });

  it('reads an address typed without a scheme as http', async () => {
    const server = fakeServer({ 'POST /api/auth/login': json({ ok: true }), '/api/dashboard': {} });
    installFakeShell({});
    renderApp('/login');
    await userEvent.click(screen.getByRole('button', { name: 'Указать другой сервер' }));
    const address = screen.getByPlaceholderText('http://localhost:8000');
    await userEvent.clear(address);
    await userEvent.type(address, ' 192.168.1.10:8000/ ');
    await userEvent.type(keyField(), 'secret');
    await userEvent.click(screen.getByRole('button', { name: 'Войти' }));
    await waitFor(() => expect(localStorage.getItem('morvessa_token')).toBe('secret'));
    expect(server.requests.find((r) => r.url.endsWith('/api/auth/login'))?.url).toBe(
      'http://192.168.1.10:8000/api/auth/login',
    );
    expect(localStorage.getItem('morvessa_api')).toBe('http://192.168.1.10:8000');
  });

  it('shows why the server could not be reached', async () => {
    fakeServer({ 'POST /api/auth/login': () => Promise.reject(new TypeError('Failed to fetch')) });
    installFakeShell({});
    renderApp('/login');
    await userEvent.type(keyField(), 'secret');
    await userEvent.click(screen.getByRole('button', { name: 'Войти' }));
    expect(await screen.findByRole('alert')).toHaveTextContent(
      'Нет связи с сервером http://127.0.0.1:8000',
    );
  });
});
