import { renderHook, waitFor } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { fakeServer, json } from '@/test/fakeServer';
import { DEFAULT_FILTERS } from './listQuery';
import { useMailList } from './useMailList';

const letter = (id: string, subject: string) => ({
  id,
  subject,
  preview: null,
  from_name: null,
  from_addr: 'a@b.ru',
  to_addrs: null,
  direction: 'inbound',
  kind: 'personal',
  flags: [],
  received_at: '2026-05-14T09:00:00Z',
  sent_at: null,
});

function signIn(key: string) {
  localStorage.setItem('morvessa_api', 'http://127.0.0.1:8000');
  localStorage.setItem('morvessa_token', key);
}

describe('the list across accounts', () => {
  it("never shows the last account's letters to the next one", async () => {
    signIn('first-account-key-0001');
    const server = fakeServer({ '/api/emails': [letter('1', 'Письмо первого')] });
    server.on('/api/emails/unread-count', { unread: 0 });
    const first = renderHook(() => useMailList(DEFAULT_FILTERS, true));
    await waitFor(() => expect(first.result.current.items).toHaveLength(1));
    first.unmount();

    // Signed out and in with another key in the same window; that server fails the first load.
    signIn('second-account-key-0002');
    server.on('/api/emails', () => json({ detail: 'База писем недоступна' }, 500));
    const second = renderHook(() => useMailList(DEFAULT_FILTERS, true));
    expect(second.result.current.items).toEqual([]);
    await waitFor(() => expect(second.result.current.error).toBe('База писем недоступна'));
    expect(second.result.current.items).toEqual([]);
  });

  it('shows the same account its list at once when it comes back to the mail', async () => {
    signIn('first-account-key-0001');
    const server = fakeServer({ '/api/emails': [letter('1', 'Письмо')] });
    server.on('/api/emails/unread-count', { unread: 0 });
    const first = renderHook(() => useMailList(DEFAULT_FILTERS, true));
    await waitFor(() => expect(first.result.current.items).toHaveLength(1));
    first.unmount();
    const again = renderHook(() => useMailList(DEFAULT_FILTERS, true));
    expect(again.result.current.items).toHaveLength(1);
  });
});
