import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { MemoryRouter, Route, Routes } from 'react-router-dom';
import { describe, expect, it } from 'vitest';
import { TitleBar } from './TitleBar';

function renderAt(entries: string[], index: number) {
  return render(
    <MemoryRouter
      initialEntries={entries}
      initialIndex={index}
      future={{ v7_startTransition: true, v7_relativeSplatPath: true }}
    >
      <TitleBar />
      <Routes>
        <Route path="*" element={null} />
      </Routes>
    </MemoryRouter>,
  );
}

describe('title bar', () => {
  it('is the window drag region with history buttons and the section title', async () => {
    const { container } = renderAt(['/', '/mail/17', '/chat'], 1);
    const bar = container.querySelector('header.titlebar')!;
    expect(bar).toHaveAttribute('data-drag-region');
    expect(bar).toHaveTextContent('Почта');
    await userEvent.click(screen.getByRole('button', { name: 'Вперёд' }));
    expect(bar).toHaveTextContent('Чат');
    await userEvent.click(screen.getByRole('button', { name: 'Назад' }));
    await userEvent.click(screen.getByRole('button', { name: 'Назад' }));
    expect(bar.querySelector('.titlebar-title')).toBeNull();
  });
});
