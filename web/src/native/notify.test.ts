import { describe, expect, test, vi } from 'vitest';
import { installFakeShell } from '@/test/fakeShell';
import { fnv1a32, installationKey } from './installationKey';
import { notificationId, notify } from './notify';

describe('installation key and notification ids', () => {
  test.each([
    ['', 0x811c9dc5],
    ['a', 0xe40c292c],
    ['foobar', 0xbf9cf968],
    // Cyrillic hashes its UTF-16 code units, not UTF-8 bytes.
    ['http://127.0.0.1:8000|ключ', 0x9b744376],
  ])('FNV-1a of %j', (text, hash) => {
    expect(fnv1a32(text)).toBe(hash);
  });

  test('the key hashes the saved-or-default address and the access key', () => {
    installFakeShell({});
    expect(installationKey()).toBe('389569f2');
    localStorage.setItem('morvessa_token', 'ключ');
    expect(installationKey()).toBe('9b744376');
  });

  test('an id is the hash of "<installation key>:<tag>" below a billion', () => {
    expect(notificationId('mail:42', '9b744376')).toBe('86377918');
  });
});

describe('notify in the shell', () => {
  const shown = (shell: ReturnType<typeof installFakeShell>) =>
    shell.calls.filter((c) => c.name === 'show_system_notification').map((c) => c.args);

  test.each([
    { permission: true, request: undefined, handed: true },
    { permission: null, request: 'granted', handed: true },
    { permission: null, request: 'denied', handed: false },
    { permission: false, request: 'granted', handed: false },
  ])('permission $permission, asked: $request', async ({ permission, request, handed }) => {
    const shell = installFakeShell({
      notification_permission: () => permission,
      request_notification_permission: () => request,
      show_system_notification: () => null,
    });
    localStorage.setItem('morvessa_token', 'ключ');
    expect(await notify('Анна', 'Отчёт', 'mail:42')).toBe(handed);
    expect(shown(shell)).toEqual(
      handed ? [{ id: notificationId('mail:42'), title: 'Анна', body: 'Отчёт' }] : [],
    );
    expect(shell.calls.some((c) => c.name === 'request_notification_permission')).toBe(
      permission === null,
    );
  });

  test('a missing or refusing command gives false, never an error', async () => {
    installFakeShell({ notification_permission: () => true });
    expect(await notify('Анна', 'Отчёт', 'mail:1')).toBe(false);
  });

  test('a permission question that never answers times out after 15 s', async () => {
    vi.useFakeTimers();
    installFakeShell({ notification_permission: () => new Promise(() => {}) });
    const result = notify('Анна', 'Отчёт', 'mail:2');
    await vi.advanceTimersByTimeAsync(15_000);
    expect(await result).toBe(false);
  });

  test('the same tag shares one run; different tags wait for each other', async () => {
    const order: string[] = [];
    let release: () => void = () => {};
    installFakeShell({
      notification_permission: () => true,
      show_system_notification: async ({ title }) => {
        order.push(`start ${String(title)}`);
        if (title === 'first') await new Promise<void>((resolve) => (release = resolve));
        order.push(`end ${String(title)}`);
        return null;
      },
    });
    const a = notify('first', '', 'task:1');
    const b = notify('first', '', 'task:1');
    const c = notify('second', '', 'task:2');
    expect(b).toBe(a);
    await vi.waitFor(() => expect(order).toEqual(['start first']));
    release();
    expect(await Promise.all([a, b, c])).toEqual([true, true, true]);
    expect(order).toEqual(['start first', 'end first', 'start second', 'end second']);
  });
});

describe('notify in a browser', () => {
  function stubNotification(permission: NotificationPermission, answer: NotificationPermission) {
    const created: { title: string; options?: NotificationOptions }[] = [];
    class FakeNotification {
      static permission = permission;
      static requestPermission = vi.fn(async () => answer);
      constructor(title: string, options?: NotificationOptions) {
        created.push({ title, options });
      }
    }
    vi.stubGlobal('Notification', FakeNotification);
    return { created, FakeNotification };
  }

  test.each([
    ['granted', 'granted', 1, false],
    ['default', 'granted', 1, true],
    ['default', 'denied', 0, true],
    ['denied', 'granted', 0, false],
  ] as const)('permission %s, answer %s', async (permission, answer, count, asked) => {
    const { created, FakeNotification } = stubNotification(permission, answer);
    expect(await notify('Встреча через 15 минут', 'Планёрка', 'meeting:u1')).toBe(count === 1);
    expect(created).toEqual(
      count
        ? [{ title: 'Встреча через 15 минут', options: { body: 'Планёрка', tag: 'meeting:u1' } }]
        : [],
    );
    expect(FakeNotification.requestPermission).toHaveBeenCalledTimes(asked ? 1 : 0);
  });
});
