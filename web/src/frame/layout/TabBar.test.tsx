import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { MemoryRouter } from 'react-router-dom';
import { beforeEach, expect, it } from 'vitest';
import { NAVIGATION } from './navigation';
import { TabBar } from './TabBar';

beforeEach(() => localStorage.setItem('morvessa_lang', 'ru'));

it('moves focus into the "Ещё" sheet and closes it with Escape', async () => {
  render(
    <MemoryRouter future={{ v7_startTransition: true, v7_relativeSplatPath: true }}>
      <TabBar entries={[...NAVIGATION]} unread={0} jobs={[]} offline={false} onSignOut={() => {}} />
    </MemoryRouter>,
  );
  const more = screen.getByRole('button', { name: 'Ещё' });
  await userEvent.click(more);
  const sheet = screen.getByRole('dialog', { name: 'Ещё' });
  expect(sheet).toContainElement(document.activeElement as HTMLElement);
  await userEvent.keyboard('{Escape}');
  expect(screen.queryByRole('dialog')).toBeNull();
  expect(more).toHaveFocus();
});
