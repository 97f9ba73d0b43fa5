import { useState } from 'react';
import { callJson } from '@/api/client';
import { useWindowEvent } from '@/hooks/useWindowEvent';
import { useInterval } from '@/hooks/useInterval';
import { useLatestRequest } from '@/hooks/useLatestRequest';

export const MAIL_FLAGS_EVENT = 'morvessa:mail-flags';
const REFRESH_MS = 60_000;

function numberOrNull(value: unknown): number | null {
  return typeof value === 'number' && Number.isFinite(value) ? value : null;
}

/** Unread letters on the mail server, else the local personal inbox count. */
export async function fetchUnreadCount(): Promise<number | null> {
  try {
    const server = await callJson<{ ok?: unknown; unread?: unknown }>('/api/emails/unread-server');
    const unread = numberOrNull(server?.unread);
    if (server?.ok === true && unread !== null) return unread;
  } catch {
    // The mail server could not be asked; the local count below still tells something.
  }
  const local = await callJson<{ unread?: unknown }>(
    '/api/emails/unread-count?kind=personal&direction=inbound',
  );
  return numberOrNull(local?.unread);
}

/** The unread count, refreshed every minute and when a page changes read flags. */
export function useUnreadCount(): number {
  const [count, setCount] = useState(0);
  const begin = useLatestRequest();
  const refresh = () => {
    const isLatest = begin();
    fetchUnreadCount()
      .then((value) => {
        if (value !== null && isLatest()) setCount(value);
      })
      .catch(() => {
        // A failed refresh keeps the last number.
      });
  };
  useInterval(refresh, REFRESH_MS);
  useWindowEvent(MAIL_FLAGS_EVENT, refresh);
  return count;
}
