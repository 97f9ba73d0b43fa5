import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useState } from 'react';
import { describe, expect, it, vi } from 'vitest';
import { ErrorBoundary } from './ErrorBoundary';

let broken = true;

function Fragile() {
  if (broken) throw new Error('cannot read properties of undefined');
  return <p>страница на месте</p>;
}

function Page() {
  const [, rerender] = useState(0);
  return (
    <>
      <button type="button" onClick={() => rerender((n) => n + 1)}>
        снаружи
      </button>
      <ErrorBoundary>
        <Fragile />
      </ErrorBoundary>
    </>
  );
}

describe('error boundary', () => {
  it('keeps a page fault inside, logs it and recovers on retry', async () => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => {});
    broken = true;
    render(<Page />);
    expect(screen.getByText('Страница не открылась')).toBeInTheDocument();
    expect(
      screen.getByText(
        'Что-то пошло не так при отрисовке. Данные не потеряны — это сбой на экране, а не в хранилище.',
      ),
    ).toBeInTheDocument();
    expect(screen.getByText('cannot read properties of undefined')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Перезагрузить приложение' })).toBeInTheDocument();
    expect(log).toHaveBeenCalledWith(
      'Ошибка отрисовки:',
      expect.objectContaining({ message: 'cannot read properties of undefined' }),
      expect.stringContaining('Fragile'),
    );

    const user = userEvent.setup();
    await user.click(screen.getByRole('button', { name: 'снаружи' }));
    broken = false;
    await user.click(screen.getByRole('button', { name: 'Попробовать снова' }));
    expect(screen.getByText('страница на месте')).toBeInTheDocument();
  });

  it('names the whole application in the app scope', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    broken = true;
    render(
      <ErrorBoundary scope="app">
        <Fragile />
      </ErrorBoundary>,
    );
    expect(screen.getByText('Приложение остановилось')).toBeInTheDocument();
  });
});
