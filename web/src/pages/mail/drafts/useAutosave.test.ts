import { act, renderHook, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { closeDraftDb, TEXT_BLOCKED } from './draftDb';
import { snapshotOf } from './draftSnapshot';
import { saveDraft, storedRecord, whenWritten } from './draftStore';
import { emptyContent, type DraftRecord } from './draftTypes';
import { TEXT_SAVE_FAILED, useAutosave } from './useAutosave';

const blank = () => emptyContent('compose');
let counter = 0;
const freshId = () => `hook-${(counter += 1)}`;

function fromOtherWindow(record: DraftRecord) {
  const key = `morvessa:mail-draft:${record.key}`;
  localStorage.setItem(key, JSON.stringify(record));
  window.dispatchEvent(new StorageEvent('storage', { key }));
}

async function open(id: string) {
  const hook = renderHook(() => useAutosave('s', id, blank));
  await waitFor(() => expect(hook.result.current.ready).toBe(true));
  return hook;
}

afterEach(async () => {
  await whenWritten();
  closeDraftDb();
});

describe('autosave', () => {
  it('restores the stored draft and saves each change at once', async () => {
    const id = freshId();
    await saveDraft('s', id, { ...blank(), subject: 'Было' }).written;
    const { result } = await open(id);
    expect(result.current.content.subject).toBe('Было');
    act(() => result.current.update({ subject: 'Стало' }));
    expect(storedRecord('s', id)?.subject).toBe('Стало');
    await waitFor(() => expect(result.current.status).toBe('saved'));
  });

  it('writes nothing for an empty draft and deletes one that was emptied', async () => {
    const id = freshId();
    const { result } = await open(id);
    act(() => result.current.update({ to: [] }));
    expect(storedRecord('s', id)).toBeNull();
    act(() => result.current.update({ body: 'x' }));
    act(() => result.current.update({ body: '' }));
    expect(storedRecord('s', id)?.deleted).toBe(true);
  });

  it('adopts a newer version from another window, and empties on its deletion', async () => {
    const id = freshId();
    const { result } = await open(id);
    act(() => result.current.update({ body: 'здесь' }));
    const mine = storedRecord('s', id)!;
    act(() => fromOtherWindow({ ...mine, body: 'там', updatedAt: mine.updatedAt + 1000 }));
    await waitFor(() => expect(result.current.content.body).toBe('там'));
    act(() =>
      fromOtherWindow({ ...mine, body: '', deleted: true, updatedAt: mine.updatedAt + 2000 }),
    );
    await waitFor(() => expect(result.current.content.body).toBe(''));
    expect(result.current.status).toBe('idle');
  });

  it('clears after sending only when the stored draft is still what was sent', async () => {
    const id = freshId();
    const { result } = await open(id);
    act(() => result.current.update({ to: ['a@b.ru'], subject: 'Тема', body: 'Текст' }));
    const sent = snapshotOf(result.current.content, []);
    act(() => result.current.update({ body: 'Текст, дописанный во время отправки' }));
    await act(async () => expect(await result.current.clearSent(sent)).toBeNull());
    expect(storedRecord('s', id)?.body).toBe('Текст, дописанный во время отправки');
    const again = snapshotOf(result.current.content, []);
    await act(async () => expect(await result.current.clearSent(again)).toBeNull());
    expect(storedRecord('s', id)?.deleted).toBe(true);
  });

  it('tells whether the text changed since a request started', async () => {
    const id = freshId();
    const { result } = await open(id);
    act(() => result.current.update({ body: 'до запроса' }));
    const before = result.current.textVersion();
    act(() => result.current.update({ to: ['a@b.ru'] }));
    expect(result.current.textVersion()).toBe(before);
    act(() => result.current.update({ body: 'правка' }));
    expect(result.current.textVersion()).not.toBe(before);
  });

  it("says what blocks a save in the store's own words", async () => {
    const id = freshId();
    const { result } = await open(id);
    // Another window holds the database at an older version and does not let go.
    closeDraftDb();
    vi.spyOn(indexedDB, 'open').mockImplementation(() => {
      const request = {} as IDBOpenDBRequest;
      setTimeout(() => request.onblocked?.(new Event('blocked') as IDBVersionChangeEvent));
      return request;
    });
    act(() => result.current.update({ body: 'текст' }));
    await waitFor(() => expect(result.current.status).toBe('error'));
    expect(result.current.saveError).toBe(TEXT_BLOCKED);
    expect(result.current.saveError).not.toBe(TEXT_SAVE_FAILED);
  });
});
