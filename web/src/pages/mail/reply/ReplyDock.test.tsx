import { render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { expect, it } from 'vitest';
import { fakeServer } from '@/test/fakeServer';
import { replyDraftId } from '../drafts/draftIds';
import { storedRecord, whenWritten } from '../drafts/draftStore';
import type { Letter } from '../mailTypes';
import { ReplyDock } from './ReplyDock';

const letter: Letter = {
  id: 'e1',
  subject: 'Расписание',
  preview: null,
  from_name: 'Иван Петров',
  from_addr: 'Ivan.Petrov@school.ru',
  to_addrs: ['me@school.ru'],
  cc_addrs: ['zavuch@school.ru'],
  direction: 'inbound',
  kind: 'personal',
  flags: [],
  received_at: '2026-05-14T09:00:00Z',
  sent_at: null,
  body_text: 'Пришлите расписание',
  body_html: null,
  quote_offset: null,
  summary: null,
  attachment_meta: null,
  reply_all: { to: ['ivan.petrov@school.ru'], cc: ['zavuch@school.ru'] },
};

it('stores a reply with the recipients it goes to, so the drafts page can name them', async () => {
  fakeServer({});
  render(<ReplyDock scope="s" letter={letter} startOpen />);
  const instruction = await screen.findByPlaceholderText(/Что ответить/);
  await waitFor(() => expect(instruction).toBeEnabled());
  await userEvent.type(instruction, 'согласиться');
  await whenWritten();
  expect(storedRecord('s', replyDraftId('e1'))).toMatchObject({
    to: ['ivan.petrov@school.ru'],
    cc: ['zavuch@school.ru'],
  });
  await userEvent.click(screen.getByRole('radio', { name: 'Ответить одному' }));
  await whenWritten();
  expect(storedRecord('s', replyDraftId('e1'))).toMatchObject({
    to: ['ivan.petrov@school.ru'],
    cc: [],
  });
});
