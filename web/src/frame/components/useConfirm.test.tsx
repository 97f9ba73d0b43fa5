import { act, render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it } from 'vitest';
import { useConfirm, type ConfirmAnswer, type ConfirmOptions } from './useConfirm';

function Asker({
  options,
  onAnswer,
}: {
  options: ConfirmOptions;
  onAnswer: (a: ConfirmAnswer) => void;
}) {
  const confirm = useConfirm();
  return (
    <button type="button" onClick={() => void confirm(options).then(onAnswer)}>
      ask
    </button>
  );
}

async function open(options: ConfirmOptions) {
  const answers: ConfirmAnswer[] = [];
  render(<Asker options={options} onAnswer={(a) => answers.push(a)} />);
  const user = userEvent.setup();
  await user.click(screen.getByRole('button', { name: 'ask' }));
  const dialog = await screen.findByRole('dialog');
  return { answers, user, dialog };
}

describe('confirm dialog', () => {
  it('starts on the confirm button and keeps Tab among its own buttons', async () => {
    const { user, dialog } = await open({ title: 'Удалить?', altLabel: 'Архив' });
    const confirm = screen.getByRole('button', { name: 'Продолжить' });
    expect(dialog).toHaveAccessibleName('Удалить?');
    await waitFor(() => expect(confirm).toHaveFocus());
    await user.tab();
    expect(screen.getByRole('button', { name: 'Отмена' })).toHaveFocus();
    await user.tab();
    expect(screen.getByRole('button', { name: 'Архив' })).toHaveFocus();
    await user.tab();
    expect(confirm).toHaveFocus();
    await user.tab({ shift: true });
    expect(screen.getByRole('button', { name: 'Архив' })).toHaveFocus();
  });

  it.each([
    ['the confirm button', 'yes'],
    ['the third button', 'alt'],
    ['the cancel button', 'no'],
    ['Escape', 'no'],
    ['the backdrop', 'no'],
  ] as const)('answers through %s', async (how, expected) => {
    const { answers, user, dialog } = await open({
      title: 'Отправить письмо?',
      confirmLabel: 'Отправить',
      altLabel: 'Сохранить черновик',
    });
    if (how === 'the confirm button')
      await user.click(screen.getByRole('button', { name: 'Отправить' }));
    if (how === 'the third button')
      await user.click(screen.getByRole('button', { name: 'Сохранить черновик' }));
    if (how === 'the cancel button')
      await user.click(screen.getByRole('button', { name: 'Отмена' }));
    if (how === 'Escape') await user.keyboard('{Escape}');
    if (how === 'the backdrop') await user.click(dialog.parentElement!);
    await waitFor(() => expect(answers).toEqual([expected]));
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
  });

  it('does not close on a press inside the dialog and marks danger', async () => {
    const { answers, user, dialog } = await open({
      title: 'Стереть всё?',
      text: 'Навсегда.',
      danger: true,
    });
    await user.click(screen.getByText('Навсегда.'));
    expect(answers).toEqual([]);
    expect(screen.getByRole('button', { name: 'Продолжить' })).toHaveClass('btn-danger');
    expect(dialog).toHaveAccessibleDescription('Навсегда.');
    await act(async () => {
      await user.keyboard('{Escape}');
    });
  });

  it('keeps Escape and Tab working after a press on its text', async () => {
    const { answers, user } = await open({ title: 'Удалить?', text: 'Навсегда.' });
    await user.click(screen.getByText('Навсегда.'));
    await user.tab();
    expect(screen.getByRole('dialog')).toContainElement(document.activeElement as HTMLElement);
    await user.keyboard('{Escape}');
    await waitFor(() => expect(answers).toEqual(['no']));
  });
});
