import { render } from '@testing-library/react';
import { expect, it } from 'vitest';
import { Avatar } from './Avatar';
import { senderColumn } from './list/rowRules';
import type { MailItem } from './mailTypes';

const item = (fields: Partial<MailItem>): MailItem => ({
  id: '1',
  subject: null,
  preview: null,
  from_name: null,
  from_addr: null,
  to_addrs: null,
  direction: 'inbound',
  kind: 'personal',
  flags: [],
  received_at: null,
  sent_at: null,
  ...fields,
});

it.each([
  [
    'a letter from a named sender',
    item({ from_name: 'Иван Петров', from_addr: 'ivan.petrov@school.ru' }),
    'ИП',
  ],
  ['a letter from a bare address', item({ from_addr: 'ivan.petrov@school.ru' }), 'IP'],
  [
    'a sent letter to a named recipient',
    item({ direction: 'sent', to_addrs: ['Иван Петров <ivan.petrov@school.ru>'] }),
    'ИП',
  ],
])('the avatar of %s takes its initials from the name', (_case, letter, initials) => {
  const { container } = render(<Avatar {...senderColumn(letter).avatar} />);
  const tile = container.querySelector('.mail-avatar');
  expect(tile).toHaveTextContent(initials);
  expect(tile).toHaveAttribute('title', 'ivan.petrov@school.ru');
});
