import { expect, test, vi } from 'vitest';
import { installFakeFetch, json } from '@/test/fakeServer';
import { callJson } from './client';
import { login } from './login';
import { prefetchForOffline } from './prefetch';

vi.mock('./navigation', () => ({ reloadAt: vi.fn() }));

test('login stores the key only when the server accepts it', async () => {
  const net = installFakeFetch((request) =>
    String(request.body).includes('good') ? json({ ok: true }) : json({ detail: 'Неверный' }, 401),
  );
  expect(await login('bad')).toBe(false);
  expect(localStorage.getItem('morvessa_token')).toBeNull();
  expect(await login('good')).toBe(true);
  expect(localStorage.getItem('morvessa_token')).toBe('good');
  expect(net.requests[0]).toMatchObject({ url: '/api/auth/login', method: 'POST' });
  expect(net.requests[0].body).toBe('{"token":"bad"}');
});

test('prefetch asks for the week from Monday and stores every offline letter on its own', async () => {
  const letter = { id: 'ab12', subject: 'Отчёт', body_text: 'Текст' };
  const net = installFakeFetch((request) => {
    if (request.url.startsWith('/api/emails/offline')) return json([letter]);
    if (request.url === '/api/tasks') return json({ detail: 'сбой' }, 500);
    if (request.url.includes('direction=inbound')) return json([{ id: 'ab12', subject: 'Отчёт' }]);
    return json([]);
  });
  await prefetchForOffline(new Date(2025, 2, 6, 12, 0));
  expect(net.requests.map((r) => r.url).sort()).toEqual([
    '/api/calendar/events?start=2025-03-03&days=7',
    '/api/calendar/events?start=2025-03-06&days=1',
    '/api/dashboard',
    '/api/emails/offline?per_direction=100',
    '/api/emails?limit=100&offset=0&kind=personal&direction=inbound',
    '/api/emails?limit=100&offset=0&kind=personal&direction=sent',
    '/api/tasks',
  ]);
  net.goOffline();
  expect(await callJson('/api/emails/ab12')).toEqual(letter);
  expect(await callJson('/api/emails?limit=100&offset=0&kind=personal&direction=inbound')).toEqual([
    { id: 'ab12', subject: 'Отчёт' },
  ]);
});
