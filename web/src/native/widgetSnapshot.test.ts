import { expect, test } from 'vitest';
import { installFakeShell } from '@/test/fakeShell';
import { releaseNativeSession } from './signOut';
import { snapshotOf } from './widgetSnapshot';

test('the snapshot names the next timed meeting still to start, cut to 160 characters', () => {
  const now = Date.parse('2025-03-04T09:00:00Z');
  const long = 'Очень длинная встреча '.repeat(10);
  const snapshot = snapshotOf(
    {
      mail: { unread: 7 },
      urgent: [{ id: 'a' }, { id: 'b' }],
      events: [
        { summary: 'Идёт', start: '2025-03-04T08:30:00Z' },
        { summary: 'Весь день', start: '2025-03-04T09:30:00Z', all_day: true },
        { summary: 'Позже', start: '2025-03-04T12:00:00Z' },
        { summary: long, start: '2025-03-04T10:00:00Z' },
      ],
    },
    now + 500,
  );
  expect(snapshot).toEqual({
    updatedAt: now / 1000 + 0.5,
    unread: 7,
    tasks: 2,
    meeting: long.slice(0, 160),
    meetingAt: Date.parse('2025-03-04T10:00:00Z') / 1000,
  });
});

test('without a meeting the optional keys are left out', () => {
  expect(snapshotOf({ mail: { unread: 0 }, urgent: [], events: [] }, 0)).toEqual({
    updatedAt: 0,
    unread: 0,
    tasks: 0,
  });
});

test('sign-out clears the widget in the desktop shell', async () => {
  const shell = installFakeShell({ update_companion_snapshot: () => null });
  await releaseNativeSession();
  expect(shell.calls).toEqual([{ name: 'update_companion_snapshot', args: { snapshot: null } }]);
});
