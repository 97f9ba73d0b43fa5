import { act, render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { MemoryRouter } from 'react-router-dom';
import { beforeEach, expect, it, vi } from 'vitest';
import { fakeServer, json } from '@/test/fakeServer';
import { RemindersWidget } from './RemindersWidget';

const past = () => new Date(Date.now() - 5 * 60_000).toISOString();
const call = { id: 'a1', title: 'Позвонить маме', remind_at: past() };
const bread = { id: 'b2', title: 'Купить хлеб', remind_at: past() };

beforeEach(() => {
  localStorage.setItem('morvessa_lang', 'ru');
  localStorage.setItem('morvessa_token', 'key');
  localStorage.setItem('morvessa_api', 'http://127.0.0.1:8000');
});

it('does not bring back a dismissed reminder from a load that started before', async () => {
  vi.useFakeTimers({ shouldAdvanceTime: true });
  const loads: ((value: Response) => void)[] = [];
  fakeServer({
    '/api/reminders': () => new Promise<Response>((resolve) => loads.push(resolve)),
    'POST /api/reminders/a1/dismiss': json({ ok: true }),
  });
  render(
    <MemoryRouter future={{ v7_startTransition: true, v7_relativeSplatPath: true }}>
      <RemindersWidget />
    </MemoryRouter>,
  );
  await waitFor(() => expect(loads).toHaveLength(1));
  loads[0](json([call, bread]));
  expect(await screen.findByText('Позвонить маме')).toBeInTheDocument();

  // The minute's reload is still on its way when the user dismisses the reminder.
  await act(async () => {
    await vi.advanceTimersByTimeAsync(60_000);
  });
  expect(loads).toHaveLength(2);
  const [dismiss] = screen.getAllByRole('button', { name: 'Снять напоминание' });
  await userEvent.click(dismiss);
  expect(screen.queryByText('Позвонить маме')).toBeNull();
  await waitFor(() => expect(loads).toHaveLength(3));

  loads[1](json([call, bread]));
  await act(async () => {
    await vi.advanceTimersByTimeAsync(10);
  });
  expect(screen.queryByText('Позвонить маме')).toBeNull();
  loads[2](json([bread]));
  await act(async () => {
    await vi.advanceTimersByTimeAsync(10);
  });
  expect(screen.queryByText('Позвонить маме')).toBeNull();
  expect(screen.getByText('Купить хлеб')).toBeInTheDocument();
});
