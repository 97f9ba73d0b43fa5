// The offline database: cached read answers and the queue of writes made while unreachable.

export const DB_NAME = 'morvessa-offline';
const DB_VERSION = 1;
const RESPONSES = 'responses';
const MUTATIONS = 'mutations';

export interface CachedResponse {
  key: string;
  value: unknown;
  updatedAt: number;
}

export interface Mutation {
  id?: number;
  scope: string;
  path: string;
  method: string;
  body: string | null;
  createdAt: number;
}

let opening: Promise<IDBDatabase> | null = null;

// Counts changes to the queue, this page's own and those other tabs report, so that a read of
// it taken earlier can tell whether it still holds.
let mutationChanges = 0;

// Other tabs of the page share the database and say when they change the queue.
const QUEUE_CHANNEL = 'morvessa:offline-queue';
let channel: BroadcastChannel | null = null;

function listenToOtherTabs(): void {
  if (channel || typeof BroadcastChannel === 'undefined') return;
  channel = new BroadcastChannel(QUEUE_CHANNEL);
  channel.onmessage = () => {
    mutationChanges += 1;
  };
}

function queueChanged(): void {
  mutationChanges += 1;
  channel?.postMessage(null);
}

export function mutationsVersion(): number {
  listenToOtherTabs();
  return mutationChanges;
}

// Every answer reports the queue's length, several per poll; a count stays true until the queue
// changes, so it is read from the database only then.
let knownCount: { scope: string; version: number; count: number } | null = null;

function request<T>(req: IDBRequest<T>): Promise<T> {
  return new Promise((resolve, reject) => {
    req.onsuccess = () => resolve(req.result);
    req.onerror = () => reject(req.error ?? new Error('IndexedDB request failed'));
  });
}

function open(): Promise<IDBDatabase> {
  opening ??= new Promise<IDBDatabase>((resolve, reject) => {
    const req = indexedDB.open(DB_NAME, DB_VERSION);
    req.onupgradeneeded = () => {
      const db = req.result;
      if (!db.objectStoreNames.contains(RESPONSES)) {
        db.createObjectStore(RESPONSES, { keyPath: 'key' });
      }
      if (!db.objectStoreNames.contains(MUTATIONS)) {
        const store = db.createObjectStore(MUTATIONS, { keyPath: 'id', autoIncrement: true });
        store.createIndex('scope', 'scope');
      }
    };
    req.onsuccess = () => {
      const db = req.result;
      // Another tab deleting or upgrading the database must not be blocked by this one.
      db.onversionchange = () => {
        db.close();
        opening = null;
      };
      resolve(db);
    };
    req.onerror = () => reject(req.error ?? new Error('IndexedDB open failed'));
  }).catch((error: unknown) => {
    opening = null;
    throw error;
  });
  return opening;
}

async function store(name: string, mode: IDBTransactionMode): Promise<IDBObjectStore> {
  const db = await open();
  return db.transaction(name, mode).objectStore(name);
}

export async function readResponse(key: string): Promise<CachedResponse | undefined> {
  const found = await request((await store(RESPONSES, 'readonly')).get(key));
  return found as CachedResponse | undefined;
}

export async function writeResponse(key: string, value: unknown): Promise<void> {
  const record: CachedResponse = { key, value, updatedAt: Date.now() };
  await request((await store(RESPONSES, 'readwrite')).put(record));
}

/** Adds a write to the queue and returns its id. */
export async function enqueueMutation(mutation: Omit<Mutation, 'id'>): Promise<number> {
  listenToOtherTabs();
  queueChanged();
  try {
    return Number(await request((await store(MUTATIONS, 'readwrite')).add(mutation)));
  } finally {
    queueChanged();
  }
}

/** The queued writes of one scope in the order they were made. */
export async function listMutations(scope: string): Promise<Mutation[]> {
  const index = (await store(MUTATIONS, 'readonly')).index('scope');
  const all = (await request(index.getAll(IDBKeyRange.only(scope)))) as Mutation[];
  return all.sort((a, b) => (a.id ?? 0) - (b.id ?? 0));
}

export async function countMutations(scope: string): Promise<number> {
  const version = mutationsVersion();
  if (knownCount?.scope === scope && knownCount.version === version) return knownCount.count;
  const index = (await store(MUTATIONS, 'readonly')).index('scope');
  const count = await request(index.count(IDBKeyRange.only(scope)));
  if (mutationChanges === version) knownCount = { scope, version, count };
  return count;
}

export async function deleteMutation(id: number): Promise<void> {
  listenToOtherTabs();
  queueChanged();
  try {
    await request((await store(MUTATIONS, 'readwrite')).delete(id));
  } finally {
    queueChanged();
  }
}

/** Closes the connection (tests delete the database between cases). */
export async function closeOfflineDb(): Promise<void> {
  const pending = opening;
  opening = null;
  knownCount = null;
  if (pending) (await pending.catch(() => null))?.close();
}
