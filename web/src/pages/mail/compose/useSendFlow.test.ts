import { act, renderHook, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import { snapshotOf } from '../drafts/draftSnapshot';
import { emptyContent } from '../drafts/draftTypes';
import { useSendFlow } from './useSendFlow';

const snapshot = snapshotOf({ ...emptyContent('compose'), to: ['a@b.ru'], body: 'Текст' }, []);
const confirmation = { title: 'Отправить письмо?', confirmLabel: 'Отправить' };

function flow(clearSent = vi.fn(async () => null as string | null)) {
  const hook = renderHook(() => useSendFlow<{ to: string[] }>({ clearSent }));
  return { hook, clearSent };
}

describe('the send flow', () => {
  it('sends nothing when the confirmation is declined', async () => {
    const { hook, clearSent } = flow();
    const deliver = vi.fn(async () => ({}));
    let done: Promise<boolean> = Promise.resolve(true);
    act(() => {
      done = hook.result.current.send({
        snapshot,
        confirmation,
        deliver,
        describe: () => ({ to: [] }),
      });
    });
    await userEvent.click(await screen.findByRole('button', { name: 'Отмена' }));
    expect(await done).toBe(false);
    expect(deliver).not.toHaveBeenCalled();
    expect(clearSent).not.toHaveBeenCalled();
  });

  it('keeps the draft and shows why when sending fails', async () => {
    const { hook, clearSent } = flow();
    await act(async () => {
      await hook.result.current.send({
        snapshot,
        deliver: () => Promise.reject(new Error('SMTP-сервер отказал')),
        describe: () => ({ to: [] }),
      });
    });
    expect(hook.result.current.error).toBe('SMTP-сервер отказал');
    expect(hook.result.current.sent).toBeNull();
    expect(clearSent).not.toHaveBeenCalled();
  });

  it('clears the draft as sent and reports the letter, the warning and a clearing failure', async () => {
    const { hook, clearSent } = flow(
      vi.fn(async () => 'Письмо обработано, но не удалось очистить локальный черновик.'),
    );
    let done: Promise<boolean> = Promise.resolve(false);
    act(() => {
      done = hook.result.current.send({
        snapshot,
        confirmation,
        deliver: async () => ({ sent_warning: 'Копия не сохранена' }),
        describe: () => ({ to: ['a@b.ru'] }),
      });
    });
    await userEvent.click(await screen.findByRole('button', { name: 'Отправить' }));
    await act(async () => expect(await done).toBe(true));
    expect(clearSent).toHaveBeenCalledWith(snapshot);
    expect(hook.result.current.sent).toEqual({
      details: { to: ['a@b.ru'] },
      warning: 'Копия не сохранена',
      clearError: 'Письмо обработано, но не удалось очистить локальный черновик.',
    });
  });
});
