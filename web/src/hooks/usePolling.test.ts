import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { usePolling } from './usePolling';

function setHidden(hidden: boolean) {
  Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
  document.dispatchEvent(new Event('visibilitychange'));
}

/** A task whose rounds settle only when the test says so. */
function controlledTask() {
  const rounds: { signal: AbortSignal; settle: () => void }[] = [];
  const task = vi.fn(
    (signal: AbortSignal) =>
      new Promise<void>((resolve) => {
        rounds.push({ signal, settle: resolve });
      }),
  );
  return { task, rounds };
}

const settle = async (round: { settle: () => void }) => {
  await act(async () => round.settle());
};

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  vi.useRealTimers();
  setHidden(false);
});

describe('polling', () => {
  it('runs at once and then every interval, kept from the start of each round', async () => {
    const { task, rounds } = controlledTask();
    renderHook(() => usePolling(task, 3000));
    expect(task).toHaveBeenCalledTimes(1);
    await act(() => vi.advanceTimersByTimeAsync(1000));
    await settle(rounds[0]);
    await act(() => vi.advanceTimersByTimeAsync(1999));
    expect(task).toHaveBeenCalledTimes(1);
    await act(() => vi.advanceTimersByTimeAsync(1));
    expect(task).toHaveBeenCalledTimes(2);
  });

  it('never starts a round while one is out, and goes on at once when it ends late', async () => {
    const { task, rounds } = controlledTask();
    renderHook(() => usePolling(task, 3000));
    await act(() => vi.advanceTimersByTimeAsync(20_000));
    expect(task).toHaveBeenCalledTimes(1);
    await settle(rounds[0]);
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(task).toHaveBeenCalledTimes(2);
  });

  it('a failing round does not stop the polling', async () => {
    const task = vi.fn(() => Promise.reject(new Error('500 Internal Server Error')));
    renderHook(() => usePolling(task, 3000));
    await act(() => vi.advanceTimersByTimeAsync(9000));
    expect(task).toHaveBeenCalledTimes(4);
  });

  it('pauses while the window is hidden and runs at once when it shows again', async () => {
    const task = vi.fn(() => Promise.resolve());
    renderHook(() => usePolling(task, 3000));
    await act(() => vi.advanceTimersByTimeAsync(0));
    act(() => setHidden(true));
    await act(() => vi.advanceTimersByTimeAsync(30_000));
    expect(task).toHaveBeenCalledTimes(1);
    act(() => setHidden(false));
    expect(task).toHaveBeenCalledTimes(2);
  });

  it('refresh runs now, or right after the round in flight; unmounting aborts and stops', async () => {
    const { task, rounds } = controlledTask();
    const { result, unmount } = renderHook(() => usePolling(task, 3000));
    act(() => result.current());
    expect(task).toHaveBeenCalledTimes(1);
    await settle(rounds[0]);
    expect(task).toHaveBeenCalledTimes(2);
    unmount();
    expect(rounds[1].signal.aborted).toBe(true);
    await settle(rounds[1]);
    await act(() => vi.advanceTimersByTimeAsync(30_000));
    expect(task).toHaveBeenCalledTimes(2);
  });
});
