import { render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { expect, it } from 'vitest';
import { fakeServer } from '@/test/fakeServer';
import { installFakeShell } from '@/test/fakeShell';
import { AttachmentsStrip } from './AttachmentsStrip';

it.each([
  ['Отчёт: 1/2 четверти.pdf', 'Отчёт: 1/2 четверти.pdf'],
  [null, ''],
])('the desktop opens attachment %j under its own name', async (filename, sent) => {
  fakeServer({ '/api/emails/e1/attachments': [] });
  const shell = installFakeShell({ open_attachment: () => '/tmp/x' });
  render(
    <AttachmentsStrip
      emailId="e1"
      attachments={[{ position: 0, filename, size: 10, content_type: 'application/pdf' }]}
    />,
  );
  await userEvent.click(screen.getByRole('button', { name: 'Открыть файл' }));
  await waitFor(() => expect(shell.calls.map((call) => call.name)).toContain('open_attachment'));
  expect(shell.calls.find((call) => call.name === 'open_attachment')?.args.filename).toBe(sent);
});
