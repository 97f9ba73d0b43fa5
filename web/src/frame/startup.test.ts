import { afterEach, describe, expect, it, vi } from 'vitest';

const ensureReachable = vi.fn<() => Promise<void>>();
vi.mock('@/native/reachability', () => ({
  ensureReachable: () => ensureReachable(),
  reconnectOnResume: vi.fn(),
}));

const { prepareDocument, untilReachableOrDeadline } = await import('./startup');
const { installFakeShell } = await import('@/test/fakeShell');

afterEach(() => {
  vi.useRealTimers();
  document.documentElement.className = '';
});

describe('start-up', () => {
  it('renders as soon as the reachability check settles', async () => {
    ensureReachable.mockResolvedValue(undefined);
    await expect(untilReachableOrDeadline()).resolves.toBeUndefined();
  });

  it('gives up waiting for the reachability check after four seconds', async () => {
    vi.useFakeTimers();
    ensureReachable.mockReturnValue(new Promise(() => {}));
    let ready = false;
    void untilReachableOrDeadline().then(() => (ready = true));
    await vi.advanceTimersByTimeAsync(3999);
    expect(ready).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    expect(ready).toBe(true);
  });

  it('still renders when the check fails', async () => {
    ensureReachable.mockRejectedValue(new Error('no network'));
    await expect(untilReachableOrDeadline()).resolves.toBeUndefined();
  });

  it('marks the document in the desktop program only', () => {
    prepareDocument();
    expect(document.documentElement.classList.contains('is-desktop')).toBe(false);
    installFakeShell({});
    prepareDocument();
    expect(document.documentElement.classList.contains('is-desktop')).toBe(true);
    expect(document.documentElement.dataset.theme).toMatch(/^(light|dark)$/);
  });
});
