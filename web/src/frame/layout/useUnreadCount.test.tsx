import { act, renderHook, waitFor } from '@testing-library/react';
import { beforeEach, expect, it } from 'vitest';
import { fakeServer, json } from '@/test/fakeServer';
import { MAIL_FLAGS_EVENT, useUnreadCount } from './useUnreadCount';

beforeEach(() => {
  localStorage.setItem('morvessa_token', 'key');
  localStorage.setItem('morvessa_api', 'http://127.0.0.1:8000');
});

it('keeps the count of the newest refresh when an older one answers last', async () => {
  const answers: ((value: Response) => void)[] = [];
  fakeServer({
    '/api/emails/unread-server': () => new Promise<Response>((resolve) => answers.push(resolve)),
  });
  const { result } = renderHook(() => useUnreadCount());
  await waitFor(() => expect(answers).toHaveLength(1));
  // A page marked letters read: its refresh starts while the minute's one is still out.
  act(() => {
    window.dispatchEvent(new Event(MAIL_FLAGS_EVENT));
  });
  await waitFor(() => expect(answers).toHaveLength(2));
  answers[1](json({ ok: true, unread: 3 }));
  await waitFor(() => expect(result.current).toBe(3));
  answers[0](json({ ok: true, unread: 9 }));
  await new Promise((resolve) => setTimeout(resolve, 20));
  expect(result.current).toBe(3);
});
