import { act, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { MemoryRouter } from 'react-router-dom';
import { render } from '@testing-library/react';
import { fakeServer, json } from '@/test/fakeServer';
import SummaryPage from './SummaryPage';

const minutes = (n: number) => new Date(Date.now() + n * 60_000).toISOString();

function today(hours: number, mins = 0) {
  const d = new Date();
  d.setHours(hours, mins, 0, 0);
  return d.toISOString();
}

const dashboard = () => ({
  mail: { unanswered: 4, unread: 9 },
  urgent: [
    { id: 't1', title: 'Сдать отчёт', due_at: minutes(-120), due_text: null, overdue: true },
    { id: 't2', title: 'Позвонить в банк', due_at: null, due_text: 'в пятницу', overdue: false },
  ],
  reminders_due: [
    { title: 'Оплатить счёт', task_id: 't9' },
    { title: 'Полить цветы', task_id: null },
  ],
  events: [
    {
      uid: 'e0',
      start: minutes(-90),
      end: minutes(-1),
      all_day: false,
      summary: 'Планёрка',
      location: '',
      optional: false,
      overlap: false,
    },
    {
      uid: 'e1',
      start: today(0),
      end: null,
      all_day: true,
      summary: 'День рождения Оли',
      location: '',
      optional: false,
      overlap: false,
    },
    {
      uid: 'e2',
      start: minutes(-10),
      end: minutes(20),
      all_day: false,
      summary: 'Созвон с <b>клиентом</b>',
      location: 'Zoom',
      optional: false,
      overlap: true,
    },
    {
      uid: 'e3',
      start: minutes(-30),
      end: null,
      all_day: false,
      summary: 'Обед',
      location: '',
      optional: true,
      overlap: false,
    },
  ],
  calendar_error: null,
});

function renderPage() {
  return render(
    <MemoryRouter future={{ v7_startTransition: true, v7_relativeSplatPath: true }}>
      <SummaryPage />
    </MemoryRouter>,
  );
}

beforeEach(() => {
  localStorage.setItem('morvessa_lang', 'ru');
  localStorage.setItem('morvessa_token', 'key');
  localStorage.setItem('morvessa_api', 'http://127.0.0.1:8000');
});
afterEach(() => vi.useRealTimers());

describe('summary page', () => {
  it('shows counters, the remaining plan of the day and the urgent tasks', async () => {
    fakeServer({ '/api/dashboard': dashboard() });
    const { container } = renderPage();
    const counters = await screen.findAllByRole('link', {
      name: /без ответа|непрочитанных|срочных задач/,
    });
    expect(counters.map((link) => [link.textContent, link.getAttribute('href')])).toEqual([
      ['4без ответаза 14 дней, мне лично', '/mail'],
      ['9непрочитанныхв личной переписке', '/mail'],
      ['2срочных задачпросрочено: 1', '/board'],
    ]);

    expect(screen.getByRole('status')).toHaveTextContent(
      'Напоминания сработали: Оплатить счёт · Полить цветы — открыть задачки',
    );
    expect(within(screen.getByRole('status')).getByRole('link')).toHaveAttribute('href', '/board');

    // Ended a minute ago: gone. All day: stays. Running: marked, with its place and the clash.
    expect(screen.queryByText('Планёрка')).toBeNull();
    expect(screen.getByText('День рождения Оли').closest('li')).toHaveTextContent('весь день');
    const running = screen.getByText('Созвон с <b>клиентом</b>').closest('li')!;
    expect(running).toHaveTextContent('сейчас');
    expect(running).toHaveTextContent('· Zoom');
    expect(running).toHaveTextContent('наложение');
    expect(container.querySelector('b')).toBeNull();
    const optional = screen.getByText('Второй план · 1').parentElement!;
    expect(within(optional).getByText('Обед').closest('li')).toHaveTextContent('сейчас');
    expect(screen.queryByText('Встреч на сегодня больше нет.')).toBeNull();

    const overdue = screen.getByText('Сдать отчёт').closest('a')!;
    expect(overdue).toHaveAttribute('href', '/board');
    expect(overdue.querySelector('.badge-danger')).not.toBeNull();
    expect(screen.getByText('Позвонить в банк').closest('a')).toHaveTextContent('в пятницу');
    expect(screen.getByText('Всего в работе: 2 задачи')).toBeInTheDocument();
  });

  it('says when nothing is left for today and nothing is urgent', async () => {
    fakeServer({
      '/api/dashboard': { mail: { unanswered: 0, unread: 0, days: 1 }, urgent: [], events: [] },
    });
    renderPage();
    expect(await screen.findByText('Встреч на сегодня больше нет.')).toBeInTheDocument();
    expect(screen.getByText('Срочного нет.')).toBeInTheDocument();
    expect(screen.getByText('за 1 день, мне лично')).toBeInTheDocument();
    expect(screen.queryByText(/Всего в работе/)).toBeNull();
  });

  it('shows the calendar error instead of the empty line', async () => {
    fakeServer({
      '/api/dashboard': { mail: {}, events: [], calendar_error: 'CalDAV не отвечает' },
    });
    renderPage();
    expect(await screen.findByText('CalDAV не отвечает')).toBeInTheDocument();
    expect(screen.queryByText('Встреч на сегодня больше нет.')).toBeNull();
    expect(screen.getAllByText('—')).toHaveLength(2);
  });

  it.each([
    ['a list', [1, 2, 3]],
    ['urgent as text', { mail: {}, urgent: 'много' }],
    ['an event without a start', { events: [{ summary: 'x' }] }],
    ['mail as a number', { mail: 5 }],
  ])('reports an answer of the wrong shape (%s)', async (_name, answer) => {
    fakeServer({ '/api/dashboard': answer });
    renderPage();
    expect(await screen.findByRole('alert')).toHaveTextContent(
      'Сервер прислал сводку в неожиданном виде',
    );
    expect(screen.getByRole('heading', { name: 'Сводка' })).toBeInTheDocument();
  });

  it('keeps what it shows when a refresh fails, and says why', async () => {
    const server = fakeServer({ '/api/dashboard': dashboard() });
    renderPage();
    await screen.findByText('Сдать отчёт');
    server.on('/api/dashboard', json({ detail: 'База занята' }, 400));
    act(() => {
      window.dispatchEvent(new Event('focus'));
    });
    expect(await screen.findByRole('alert')).toHaveTextContent('База занята');
    expect(screen.getByText('Сдать отчёт')).toBeInTheDocument();
  });

  it('never lets a slower, older answer replace a newer one', async () => {
    const answers: ((value: Response) => void)[] = [];
    fakeServer({
      '/api/dashboard': () => new Promise<Response>((resolve) => answers.push(resolve)),
    });
    const titled = (title: string) =>
      json({ urgent: [{ id: title, title, due_at: null, due_text: null, overdue: false }] });
    renderPage();
    await waitFor(() => expect(answers).toHaveLength(1));
    act(() => {
      window.dispatchEvent(new Event('focus'));
    });
    await waitFor(() => expect(answers).toHaveLength(2));
    answers[1](titled('Новое'));
    expect(await screen.findByText('Новое')).toBeInTheDocument();
    answers[0](titled('Старое'));
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(screen.queryByText('Старое')).toBeNull();
    expect(screen.getByText('Новое')).toBeInTheDocument();
  });

  it('shows skeletons until the first answer and reloads every two minutes', async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    const server = fakeServer({ '/api/dashboard': dashboard() });
    const { container } = renderPage();
    expect(container.querySelectorAll('.skeleton-number')).toHaveLength(3);
    expect(container.querySelectorAll('.skeleton-event-row')).toHaveLength(5);
    await screen.findByText('Сдать отчёт');
    const loads = () => server.requests.filter((r) => r.url.endsWith('/api/dashboard')).length;
    expect(loads()).toBe(1);
    await act(async () => {
      await vi.advanceTimersByTimeAsync(120_000);
    });
    await waitFor(() => expect(loads()).toBe(2));
  });
});
