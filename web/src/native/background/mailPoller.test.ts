import { describe, expect, test, vi } from 'vitest';
import { installFakeFetch, json } from '@/test/fakeServer';
import { installFakeShell } from '@/test/fakeShell';
import { installationKey } from '../installationKey';
import { pollMail, startMailPoller } from './mailPoller';

vi.mock('@/api/navigation', () => ({ reloadAt: vi.fn() }));

const NOW = new Date('2025-03-04T09:00:00Z');

function shellShowing(ok = true) {
  return installFakeShell({
    notification_permission: () => true,
    show_system_notification: () => {
      if (!ok) throw new Error('Уведомления выключены');
      return null;
    },
  });
}

function shownTitles(shell: ReturnType<typeof installFakeShell>) {
  return shell.calls
    .filter((c) => c.name === 'show_system_notification')
    .map((c) => `${String(c.args.title)} — ${String(c.args.body)}`);
}

const markKey = () => `morvessa:mail-notified-until:${installationKey()}`;

const letters = [
  { id: 'a1', from_name: 'Анна', subject: 'Отчёт', received_at: '2025-03-04T08:50:00Z' },
  { id: 'a2', from_addr: 'bot@example.org', subject: '', received_at: '2025-03-04T08:55:00Z' },
  { id: 'a3', from_name: '', from_addr: '', sent_at: '2025-03-04T08:52:00Z' },
  { id: 'a4', from_name: 'Спамер', kind: 'spam', received_at: '2025-03-04T08:58:00Z' },
  { id: 'a5', from_name: 'Старое', received_at: '2025-03-04T08:00:00Z' },
];

describe('page mail poller', () => {
  test('the first run announces nothing and marks the current time', async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(NOW);
    const shell = shellShowing();
    const net = installFakeFetch(() => json(letters));
    await pollMail();
    expect(net.requests[0].url).toBe(
      'http://127.0.0.1:8000/api/emails?direction=inbound&unread=true&threaded=false&limit=200',
    );
    expect(shownTitles(shell)).toEqual([]);
    expect(localStorage.getItem(markKey())).toBe(NOW.toISOString());
  });

  test('new letters after the mark are announced newest first, spam and older ones skipped', async () => {
    const shell = shellShowing();
    installFakeFetch(() => json(letters));
    localStorage.setItem(markKey(), '2025-03-04T08:30:00Z');
    await pollMail();
    expect(shownTitles(shell)).toEqual([
      'bot@example.org — Без темы',
      'Без отправителя — Без темы',
      'Анна — Отчёт',
    ]);
    expect(localStorage.getItem(markKey())).toBe('2025-03-04T08:58:00.000Z');
  });

  test('the mark without the installation suffix is read as a fallback', async () => {
    const shell = shellShowing();
    installFakeFetch(() => json(letters));
    localStorage.setItem('morvessa:mail-notified-until', '2025-03-04T08:54:00Z');
    await pollMail();
    expect(shownTitles(shell)).toEqual(['bot@example.org — Без темы']);
  });

  test('while the user reads mail the mark moves on silently', async () => {
    const shell = shellShowing();
    installFakeFetch(() => json(letters));
    localStorage.setItem(markKey(), '2025-03-04T08:30:00Z');
    vi.spyOn(document, 'hasFocus').mockReturnValue(true);
    history.pushState({}, '', '/mail/a1');
    try {
      await pollMail();
    } finally {
      history.pushState({}, '', '/');
    }
    expect(shownTitles(shell)).toEqual([]);
    expect(localStorage.getItem(markKey())).toBe('2025-03-04T08:58:00.000Z');
  });

  test('a notice that could not be shown keeps the mark for the next run', async () => {
    shellShowing(false);
    installFakeFetch(() => json(letters));
    localStorage.setItem(markKey(), '2025-03-04T08:30:00Z');
    await pollMail();
    expect(localStorage.getItem(markKey())).toBe('2025-03-04T08:30:00Z');
  });

  test('letters that arrive after sign-out are not announced', async () => {
    const shell = shellShowing();
    let answer: () => void = () => {};
    installFakeFetch(
      () =>
        new Promise<Response>((resolve) => {
          answer = () => resolve(json(letters));
        }),
    );
    localStorage.setItem(markKey(), '2025-03-04T08:30:00Z');
    const stop = startMailPoller();
    stop();
    answer();
    await pollMail();
    expect(shownTitles(shell)).toEqual([]);
    expect(localStorage.getItem(markKey())).toBe('2025-03-04T08:30:00Z');
  });

  test('an answer that is not a list ends the run', async () => {
    const shell = shellShowing();
    installFakeFetch(() => json({ items: letters }));
    await pollMail();
    expect(shownTitles(shell)).toEqual([]);
    expect(localStorage.getItem(markKey())).toBeNull();
  });
});
