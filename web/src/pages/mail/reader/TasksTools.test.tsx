import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { expect, it } from 'vitest';
import { fakeServer, json } from '@/test/fakeServer';
import { TasksTools } from './TasksTools';

it('reports a failed extraction as an alert', async () => {
  fakeServer({
    'POST /api/emails/e1/tasks': () => json({ detail: 'Модель занята, попробуйте позже' }, 503),
  });
  render(<TasksTools emailId="e1" subject="Педсовет" />);
  await userEvent.click(screen.getByRole('button', { name: 'Выписать задачи' }));
  expect(await screen.findByRole('alert')).toHaveTextContent('Модель занята, попробуйте позже');
});
