import { act, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, test } from 'vitest';
import { installFakeShell } from '@/test/fakeShell';
import { BackgroundCard } from './BackgroundCard';
import { NotificationsCard } from './NotificationsCard';
import { UpdatesCard } from './UpdatesCard';

const status = (availableVersion: string | null, packageManaged = false) => ({
  currentVersion: '0.1.99',
  availableVersion,
  packageManaged,
});

describe('updates card', () => {
  test('a check that finds nothing says so; one that finds a version offers it', async () => {
    let next = status(null);
    const shell = installFakeShell({
      get_update_status: () => status(null),
      check_update_now: () => next,
      install_update: ({ version }) => `Обновление ${String(version)} установлено. Перезапускаю…`,
    });
    const user = userEvent.setup();
    render(<UpdatesCard />);
    expect(await screen.findByText('0.1.99')).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'Проверить обновления' }));
    expect(await screen.findByText('Установлена последняя версия')).toBeInTheDocument();

    next = status('0.2.0');
    await user.click(screen.getByRole('button', { name: 'Проверить обновления' }));
    expect(await screen.findByText(/Доступно обновление/)).toHaveTextContent('0.2.0');
    expect(screen.queryByText('Установлена последняя версия')).toBeNull();
    await user.click(screen.getByRole('button', { name: 'Обновить' }));
    expect(
      await screen.findByText('Обновление 0.2.0 установлено. Перезапускаю…'),
    ).toBeInTheDocument();
    expect(shell.calls.at(-1)).toEqual({ name: 'install_update', args: { version: '0.2.0' } });
  });

  test('both buttons wait while one runs; a refusal shows its text; the event updates it', async () => {
    let refuse: (error: Error) => void = () => {};
    const shell = installFakeShell({
      get_update_status: () => status('0.2.0'),
      check_update_now: () => new Promise((_, reject) => (refuse = reject)),
    });
    const user = userEvent.setup();
    render(<UpdatesCard />);
    await user.click(await screen.findByRole('button', { name: 'Проверить обновления' }));
    expect(screen.getByRole('button', { name: 'Проверяю…' })).toBeDisabled();
    expect(screen.getByRole('button', { name: 'Обновить' })).toBeDisabled();
    await act(async () => refuse(new Error('Проверка не удалась: нет сети')));
    expect(screen.getByRole('alert')).toHaveTextContent('Проверка не удалась: нет сети');
    act(() => shell.emit('app-update-status', status(null)));
    expect(screen.queryByRole('button', { name: 'Обновить' })).toBeNull();
  });

  test('a package installation reports the version and leaves installing to the package manager', async () => {
    installFakeShell({ get_update_status: () => status('0.2.0', true) });
    render(<UpdatesCard />);
    expect(await screen.findByText(/Доступно обновление/)).toHaveTextContent('0.2.0');
    expect(screen.getByText(/обновления приходят через её менеджер пакетов/)).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Обновить' })).toBeNull();
    expect(screen.getByRole('button', { name: 'Проверить обновления' })).toBeEnabled();
  });
});

describe('background card', () => {
  test('shows the state, switches it, and shows a refusal under the toggle', async () => {
    let enabled = true;
    installFakeShell({
      launch_at_login_enabled: () => enabled,
      set_launch_at_login: (args) => {
        if (args.enabled === true) throw new Error('Не найдена домашняя папка');
        enabled = false;
        return false;
      },
    });
    const user = userEvent.setup();
    render(<BackgroundCard />);
    const toggle = await screen.findByRole('switch', {
      name: 'Запускать Morvessa при входе в macOS',
    });
    await act(async () => {});
    expect(toggle).toBeChecked();
    await user.click(toggle);
    expect(toggle).not.toBeChecked();
    await user.click(toggle);
    expect(await screen.findByRole('alert')).toHaveTextContent('Не найдена домашняя папка');
    expect(toggle).not.toBeChecked();
  });
});

describe('notifications card', () => {
  test.each([
    [true, 'granted', 'Разрешены', 'Проверочное уведомление отправлено в систему.', 'status'],
    [
      null,
      'denied',
      'Разрешение ещё не запрошено',
      'Уведомления не разрешены или система не приняла их. Проверьте настройки уведомлений для Morvessa.',
      'alert',
    ],
  ] as const)('permission %s, asked: %s', async (permission, answer, stateText, result, role) => {
    const shell = installFakeShell({
      notification_permission: () => permission,
      request_notification_permission: () => answer,
      show_system_notification: () => null,
    });
    const user = userEvent.setup();
    render(<NotificationsCard />);
    expect(await screen.findByText(stateText)).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'Разрешить и проверить' }));
    expect(await screen.findByRole(role)).toHaveTextContent(result);
    const shown = shell.calls.filter((c) => c.name === 'show_system_notification');
    expect(shown.map((c) => [c.args.title, c.args.body])).toEqual(
      answer === 'granted' ? [['Morvessa', 'Проверка системных уведомлений']] : [],
    );
  });

  test('a permission command that fails reads as still unknown', async () => {
    installFakeShell({});
    render(<NotificationsCard />);
    await act(async () => {});
    expect(screen.getByText('Проверяем разрешение…')).toBeInTheDocument();
  });
});
