import { expect, test, vi } from 'vitest';
import { installFakeFetch, json } from '@/test/fakeServer';
import { installFakeShell } from '@/test/fakeShell';
import { installationKey } from '../installationKey';
import { startBackgroundNotifications } from './coordinator';

vi.mock('@/api/navigation', () => ({ reloadAt: vi.fn() }));

const pollerPaths = (requests: { url: string }[]) =>
  requests
    .map((r) => r.url.replace('http://127.0.0.1:8000', ''))
    .filter((u) => u.startsWith('/api/'));

test('the desktop hands notifications to the native worker, every minute, and stops it at sign-out', async () => {
  vi.useFakeTimers();
  const shell = installFakeShell({ configure_background_notifications: () => null });
  const net = installFakeFetch(() => json([]));
  localStorage.setItem('morvessa_token', 'secret-key');
  const stop = startBackgroundNotifications();
  await vi.advanceTimersByTimeAsync(0);
  const configured = shell.calls.filter((c) => c.name === 'configure_background_notifications');
  expect(configured).toHaveLength(1);
  const config = configured[0].args.config as Record<string, string>;
  expect(config).toMatchObject({
    base: 'http://127.0.0.1:8000',
    token: 'secret-key',
    scope: installationKey(),
  });
  expect(localStorage.getItem(`morvessa:native-notification-client:${installationKey()}`)).toBe(
    config.clientId,
  );

  await vi.advanceTimersByTimeAsync(60_000);
  window.dispatchEvent(new Event('morvessa:network-restored'));
  await vi.advanceTimersByTimeAsync(0);
  expect(shell.calls.filter((c) => c.name === 'configure_background_notifications')).toHaveLength(
    3,
  );
  expect(pollerPaths(net.requests)).toEqual([]);

  stop();
  await vi.advanceTimersByTimeAsync(0);
  expect(shell.calls.at(-1)).toEqual({
    name: 'configure_background_notifications',
    args: { config: null },
  });
});

test('when the worker refuses, the page polls mail and agenda itself; a later success stops them', async () => {
  vi.useFakeTimers();
  let accept = false;
  installFakeShell({
    configure_background_notifications: () => {
      if (!accept) throw new Error('Фоновые уведомления недоступны');
      return null;
    },
  });
  const net = installFakeFetch(() => json([]));
  localStorage.setItem('morvessa_token', 'secret-key');
  const stop = startBackgroundNotifications();
  await vi.advanceTimersByTimeAsync(0);
  expect(pollerPaths(net.requests)).toEqual(
    expect.arrayContaining([
      '/api/emails?direction=inbound&unread=true&threaded=false&limit=200',
      '/api/tasks',
      '/api/reminders',
    ]),
  );
  accept = true;
  await vi.advanceTimersByTimeAsync(60_000);
  const before = net.requests.length;
  await vi.advanceTimersByTimeAsync(10 * 60_000);
  // Only the worker's hand-over repeats; the page pollers are gone.
  expect(net.requests.length).toBe(before);
  stop();
});

test('a plain browser uses the page pollers from the start', async () => {
  vi.useFakeTimers();
  const net = installFakeFetch(() => json([]));
  localStorage.setItem('morvessa_token', 'secret-key');
  const stop = startBackgroundNotifications();
  await vi.advanceTimersByTimeAsync(0);
  expect(pollerPaths(net.requests)).toContain('/api/reminders');
  stop();
  const after = net.requests.length;
  await vi.advanceTimersByTimeAsync(10 * 60_000);
  expect(net.requests.length).toBe(after);
});
