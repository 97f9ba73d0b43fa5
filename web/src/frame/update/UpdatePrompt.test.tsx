import { act, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { MemoryRouter } from 'react-router-dom';
import { expect, test } from 'vitest';
import { installFakeShell, type CommandHandler } from '@/test/fakeShell';
import { UpdatePrompt } from './UpdatePrompt';

function renderAt(path: string) {
  return render(
    <MemoryRouter initialEntries={[path]}>
      <UpdatePrompt />
    </MemoryRouter>,
  );
}

function shellWith(
  install: CommandHandler,
  available: string | null = '1.4.0',
  packageManaged = false,
) {
  return installFakeShell({
    get_update_status: () => ({
      currentVersion: '1.3.2',
      availableVersion: available,
      packageManaged,
    }),
    install_update: install,
  });
}

test('offers the available version and installs it; the answer replaces the buttons', async () => {
  let finish: (text: string) => void = () => {};
  const shell = shellWith(() => new Promise((resolve) => (finish = resolve)));
  const user = userEvent.setup();
  renderAt('/');
  expect(await screen.findByText('Доступно обновление 1.4.0')).toBeInTheDocument();
  await user.click(screen.getByRole('button', { name: 'Обновить' }));
  expect(screen.getByRole('button', { name: 'Устанавливаю…' })).toBeDisabled();
  await act(async () => finish('Обновление 1.4.0 установлено. Перезапускаю…'));
  expect(screen.getByRole('status')).toHaveTextContent(
    'Обновление 1.4.0 установлено. Перезапускаю…',
  );
  expect(screen.queryByRole('button')).toBeNull();
  expect(shell.calls.at(-1)).toEqual({ name: 'install_update', args: { version: '1.4.0' } });
});

test('a package installation is told the package manager brings the version, with no install', async () => {
  // "Понятно" puts the version off for the run, so it is one no other test offers.
  const shell = shellWith(() => '', '1.4.9', true);
  const user = userEvent.setup();
  renderAt('/');
  expect(await screen.findByText('Доступно обновление 1.4.9')).toBeInTheDocument();
  expect(screen.getByText(/системный менеджер пакетов/)).toBeInTheDocument();
  expect(screen.queryByRole('button', { name: 'Обновить' })).toBeNull();
  await user.click(screen.getByRole('button', { name: 'Понятно' }));
  expect(screen.queryByText(/Доступно обновление/)).toBeNull();
  expect(shell.calls.map((call) => call.name)).not.toContain('install_update');
});

test('an install error shows under the text and the buttons return', async () => {
  shellWith(() => Promise.reject(new Error('Подпись обновления не сходится')));
  const user = userEvent.setup();
  renderAt('/mail');
  await user.click(await screen.findByRole('button', { name: 'Обновить' }));
  expect(await screen.findByRole('alert')).toHaveTextContent('Подпись обновления не сходится');
  expect(screen.getByRole('button', { name: 'Обновить' })).toBeEnabled();
});

test('"Позже" hides that version for this run, but a newer one from the shell event shows', async () => {
  const shell = shellWith(() => '', '1.5.0');
  const user = userEvent.setup();
  const { unmount } = renderAt('/');
  await user.click(await screen.findByRole('button', { name: 'Позже' }));
  expect(screen.queryByText(/Доступно обновление/)).toBeNull();
  unmount();
  renderAt('/');
  await act(async () => {});
  expect(screen.queryByText(/Доступно обновление/)).toBeNull();
  act(() =>
    shell.emit('app-update-status', { currentVersion: '1.3.2', availableVersion: '1.6.0' }),
  );
  expect(screen.getByText('Доступно обновление 1.6.0')).toBeInTheDocument();
});

test.each([
  ['on the settings page', '/settings', '1.7.0'],
  ['with nothing available', '/', null],
])('hidden %s', async (_case, path, available) => {
  shellWith(() => '', available);
  renderAt(path);
  await act(async () => {});
  expect(screen.queryByRole('dialog')).toBeNull();
});
