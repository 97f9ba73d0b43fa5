import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type * as StoreModule from './draftStore';
import type * as DbModule from './draftDb';
import { emptyContent, hasContent, type DraftContent } from './draftTypes';
import { computeScope, fallbackScope } from './draftScope';

// Each "window" is a fresh copy of the modules sharing local storage and the database,
// which is what two windows (or a reload) share in the browser.
async function openWindow(): Promise<typeof StoreModule & typeof DbModule> {
  vi.resetModules();
  const store = await import('./draftStore');
  const db = await import('./draftDb');
  return { ...store, ...db };
}

const letter = (patch: Partial<DraftContent> = {}): DraftContent => ({
  ...emptyContent('compose'),
  ...patch,
});

function deleteDatabase(): Promise<void> {
  return new Promise((resolve) => {
    const request = indexedDB.deleteDatabase('morvessa-mail-drafts');
    request.onsuccess = () => resolve();
    request.onerror = () => resolve();
    request.onblocked = () => resolve();
  });
}

let win: Awaited<ReturnType<typeof openWindow>>;

beforeEach(async () => {
  // jsdom's blobs do not survive structured cloning into the database; the browser's do,
  // and so do Node's.
  const nodeBuffer = 'node:buffer';
  const { Blob, File } = await import(/* @vite-ignore */ nodeBuffer);
  vi.stubGlobal('Blob', Blob);
  vi.stubGlobal('File', File);
  win = await openWindow();
});

afterEach(async () => {
  vi.unstubAllGlobals();
  win.closeDraftDb();
  await deleteDatabase();
});

describe('saving and loading', () => {
  it('restores text and files in a later window', async () => {
    const file = new File(['hello'], 'a.txt', { type: 'text/plain', lastModified: 5 });
    const saved = win.saveDraft('s', 'd1', letter({ body: 'Привет', to: ['a@b.ru'] }), [file]);
    await saved.written;
    win.closeDraftDb();

    const later = await openWindow();
    const loaded = await later.loadDraft('s', 'd1');
    expect(loaded.error).toBeNull();
    expect(loaded.record?.body).toBe('Привет');
    expect(loaded.missing).toEqual([]);
    expect(loaded.files.map((f) => [f.name, f.size, f.type])).toEqual([['a.txt', 5, 'text/plain']]);
    expect(await loaded.files[0].text()).toBe('hello');
    later.closeDraftDb();
  });

  it('keeps text typed just before the window closed, before the database write ran', async () => {
    win.saveDraft('s', 'd2', letter({ body: 'набрано и закрыто' }));
    // No await: the window is gone before the chain ran.
    const reopened = await openWindow();
    expect((await reopened.loadDraft('s', 'd2')).record?.body).toBe('набрано и закрыто');
    reopened.closeDraftDb();
  });

  it('takes the newest copy and never lets an older write replace a newer row', async () => {
    const other = await openWindow();
    const now = Date.now();
    const clock = vi.spyOn(Date, 'now');
    clock.mockReturnValue(now + 10_000);
    await other.saveDraft('s', 'd3', letter({ body: 'новее' })).written;
    // This window's clock lags behind; its record is older even though written later.
    clock.mockReturnValue(now);
    localStorage.clear();
    await win.saveDraft('s', 'd3', letter({ body: 'старее' })).written;
    clock.mockRestore();
    const fresh = await openWindow();
    expect((await fresh.loadDraft('s', 'd3')).record?.body).toBe('новее');
    other.closeDraftDb();
    fresh.closeDraftDb();
  });

  it('gives every save a larger stamp and renews the text version only for text', async () => {
    const first = win.saveDraft('s', 'd4', letter({ body: 'a' })).record;
    const second = win.saveDraft('s', 'd4', letter({ body: 'a', to: ['x@y.ru'] })).record;
    const third = win.saveDraft('s', 'd4', letter({ body: 'ab', to: ['x@y.ru'] })).record;
    const fourth = win.saveDraft('s', 'd4', letter({ body: 'ab', instruction: 'кратко' })).record;
    expect(second.updatedAt).toBeGreaterThan(first.updatedAt);
    expect(second.textVersion).toBe(first.textVersion);
    expect(third.textVersion).toBe(third.updatedAt);
    expect(fourth.textVersion).toBe(fourth.updatedAt);
    await win.whenWritten();
  });

  it('keeps the stored blob of a file that could not be restored yet', async () => {
    const file = new File(['bytes'], 'b.pdf', { type: 'application/pdf' });
    const { record, written } = win.saveDraft('s', 'd5', letter({ body: 'x' }), [file]);
    await written;
    const kept = record.files[0];
    const extra = new File(['zz'], 'c.txt');
    await win.saveDraft('s', 'd5', letter({ body: 'xy' }), [extra], [kept]).written;
    const loaded = await win.loadDraft('s', 'd5');
    expect(loaded.files.map((f) => f.name).sort()).toEqual(['b.pdf', 'c.txt']);
    expect(loaded.missing).toEqual([]);
  });

  it('reports descriptors without a stored blob as missing', async () => {
    localStorage.setItem(
      'morvessa:mail-draft:s:d6',
      JSON.stringify({
        ...letter({ body: 'x' }),
        key: 's:d6',
        scope: 's',
        id: 'd6',
        updatedAt: 1,
        textVersion: 1,
        files: [{ id: 'f', name: 'lost.doc', size: 3, type: '', lastModified: 0 }],
      }),
    );
    const loaded = await win.loadDraft('s', 'd6');
    expect(loaded.files).toEqual([]);
    expect(loaded.missing.map((f) => f.name)).toEqual(['lost.doc']);
  });
});

describe('deleting', () => {
  it('leaves a tombstone that hides the draft everywhere and renews the text after it', async () => {
    await win.saveDraft('s', 'd7', letter({ body: 'x' }), [new File(['1'], 'f')]).written;
    const { written } = win.deleteDraft('s', 'd7');
    expect(JSON.parse(localStorage.getItem('morvessa:mail-draft:s:d7')!).deleted).toBe(true);
    await written;
    expect((await win.loadDraft('s', 'd7')).record).toBeNull();
    expect(await win.listDrafts('s')).toEqual([]);
    const again = win.saveDraft('s', 'd7', letter({ body: 'x' })).record;
    expect(again.deleted).toBeUndefined();
    expect(again.textVersion).toBe(again.updatedAt);
    expect((await win.loadDraft('s', 'd7')).files).toEqual([]);
  });
});

describe('listing', () => {
  it('merges the copies, drops empty drafts and tombstones, and sorts newest first', async () => {
    await win.saveDraft('s', 'old', letter({ subject: 'первый' })).written;
    await win.saveDraft('s', 'empty', letter()).written;
    await win.saveDraft('other', 'foreign', letter({ body: 'чужой' })).written;
    win.saveDraft('s', 'new', letter({ body: 'второй' }));
    const stamp = Date.now() - 8 * 24 * 3600 * 1000;
    const tomb = { ...letter(), key: 's:gone', scope: 's', id: 'gone', updatedAt: stamp };
    localStorage.setItem(
      'morvessa:mail-draft:s:gone',
      JSON.stringify({ ...tomb, textVersion: stamp, files: [], deleted: true }),
    );
    const list = await win.listDrafts('s');
    expect(list.map((d) => d.id)).toEqual(['new', 'old']);
    expect(localStorage.getItem('morvessa:mail-draft:s:gone')).toBeNull();
  });

  it('keeps a recent tombstone so other windows still see the deletion', async () => {
    await win.saveDraft('s', 'd8', letter({ body: 'x' })).written;
    await win.deleteDraft('s', 'd8').written;
    await win.listDrafts('s');
    expect(localStorage.getItem('morvessa:mail-draft:s:d8')).not.toBeNull();
  });
});

describe('when the database fails', () => {
  it('loads from the mirrors with a warning, and listing fails with its text', async () => {
    const first = win.saveDraft('s', 'd9', letter({ body: 'живой текст' }));
    win.closeDraftDb();
    vi.spyOn(indexedDB, 'open').mockImplementation(() => {
      throw new Error('denied');
    });
    const loaded = await win.loadDraft('s', 'd9');
    expect(loaded.record?.body).toBe('живой текст');
    expect(loaded.error).toBe(win.TEXT_UNAVAILABLE);
    await expect(win.listDrafts('s')).rejects.toThrow(win.TEXT_LIST_FAILED);
    await expect(first.written).rejects.toThrow(win.TEXT_WRITE_FAILED);
    await expect(win.saveDraft('s', 'd9', letter({ body: 'ещё' })).written).rejects.toThrow(
      win.TEXT_WRITE_FAILED,
    );
    expect(JSON.parse(localStorage.getItem('morvessa:mail-draft:s:d9')!).body).toBe('ещё');
  });

  it('bounds every step by eight seconds', async () => {
    vi.useFakeTimers();
    const pending = win.boundStep(new Promise<never>(() => undefined));
    const check = expect(pending).rejects.toThrow(win.TEXT_TIMEOUT);
    await vi.advanceTimersByTimeAsync(8000);
    await check;
    vi.useRealTimers();
  });
});

describe('content rule', () => {
  const cases: [string, Partial<DraftContent>, number, boolean][] = [
    ['empty', {}, 0, false],
    ['blank body', { body: '  \n' }, 0, false],
    ['body', { body: 'x' }, 0, true],
    ['subject', { subject: 'x' }, 0, true],
    ['instruction', { instruction: 'x' }, 0, true],
    ['recipient', { to: ['a@b.ru'] }, 0, true],
    ['half-typed', { ccInput: 'a@' }, 0, true],
    ['reply recipients', { kind: 'reply', to: ['a@b.ru'], toInput: 'x' }, 0, false],
    ['ai mode', { kind: 'reply', mode: 'ai_case' }, 0, true],
    ['manual mode', { kind: 'reply', mode: 'manual' }, 0, false],
    ['files', { kind: 'reply' }, 1, true],
  ];
  it.each(cases)('%s', (_name, patch, files, expected) => {
    expect(hasContent(letter(patch), files)).toBe(expected);
  });
});

describe('scope', () => {
  it('is the SHA-256 of address and key, with "anonymous" for no key', async () => {
    expect(await computeScope('http://127.0.0.1:8000', 'k1')).toBe(
      'fd0d974817eb4deb2f44b8efc655f5092fcb64b203d743b42c1cba740cfcc040',
    );
    expect(await computeScope('http://h', null)).toBe(
      '93581a2719c8439d8213e3331961329a1c8a9dfb5e9885fa7816663a78491260',
    );
  });

  it('falls back to four FNV-1a hashes', () => {
    const scope = fallbackScope('a');
    expect(scope).toHaveLength(32);
    expect(scope.slice(0, 8)).toBe('e40c292c');
    expect(new Set(scope.match(/.{8}/g)).size).toBe(4);
  });
});
