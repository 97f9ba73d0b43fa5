import { act, renderHook, waitFor } from '@testing-library/react';
import { beforeEach, expect, it } from 'vitest';
import { fakeServer, json } from '@/test/fakeServer';
import { NAV_ORDER_EVENT } from './navigation';
import { useNavOrder } from './useNavOrder';

beforeEach(() => {
  localStorage.setItem('morvessa_token', 'key');
  localStorage.setItem('morvessa_api', 'http://127.0.0.1:8000');
});

it('keeps an order announced while the saved one was still loading', async () => {
  let answer: (value: Response) => void = () => {};
  fakeServer({ '/api/settings': () => new Promise<Response>((resolve) => (answer = resolve)) });
  const { result } = renderHook(() => useNavOrder());
  act(() => {
    window.dispatchEvent(new CustomEvent(NAV_ORDER_EVENT, { detail: ['/board', '/mail'] }));
  });
  expect(result.current).toEqual(['/board', '/mail']);
  answer(json({ settings: { 'ui.nav_order': ['/jobs'] } }));
  await new Promise((resolve) => setTimeout(resolve, 20));
  expect(result.current).toEqual(['/board', '/mail']);
});

it('reads the saved order from the settings', async () => {
  fakeServer({ '/api/settings': { settings: { 'ui.nav_order': ['/jobs', 7, '/mail'] } } });
  const { result } = renderHook(() => useNavOrder());
  await waitFor(() => expect(result.current).toEqual(['/jobs', '/mail']));
});
