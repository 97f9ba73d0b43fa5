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

// Counts this page's changes to the queue, so that a read of it taken earlier can tell
// whether it still holds.
let mutationChanges = 0;

export function mutationsVersion(): number {
  return mutationChanges;
}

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
  mutationChanges += 1;
  return Number(await request((await store(MUTATIONS, 'readwrite')).add(mutation)));
}

/** The queued writes of one scope in the order they were made. */
export async function listMutations(scope: string): Promise<Mutation[]> {
  const index = (await store(MUTATIONS, 'readonly')).index('scope');
  const all = (await request(index.getAll(IDBKeyRange.only(scope)))) as Mutation[];
  return all.sort((a, b) => (a.id ?? 0) - (b.id ?? 0));
}

export async function countMutations(scope: string): Promise<number> {
  const index = (await store(MUTATIONS, 'readonly')).index('scope');
  return request(index.count(IDBKeyRange.only(scope)));
}

export async function deleteMutation(id: number): Promise<void> {
  mutationChanges += 1;
  await request((await store(MUTATIONS, 'readwrite')).delete(id));
}

/** Closes the connection (tests delete the database between cases). */
export async function closeOfflineDb(): Promise<void> {
  const pending = opening;
  opening = null;
  if (pending) (await pending.catch(() => null))?.close();
}
