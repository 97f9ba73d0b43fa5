import 'fake-indexeddb/auto';
import '@testing-library/jest-dom/vitest';
import { cleanup } from '@testing-library/react';
import { IDBFactory } from 'fake-indexeddb';
import { afterEach, beforeEach, vi } from 'vitest';
import { setOverrideAddress } from '@/env/address';
import { closeOfflineDb } from '@/api/offline/db';

// jsdom reports an English browser; the interface's source language is Russian, and tests read
// Russian texts unless they choose English themselves.
Object.defineProperty(navigator, 'language', { get: () => 'ru-RU', configurable: true });

beforeEach(() => {
  // A fresh database per test: cached answers and queued writes never leak between cases.
  globalThis.indexedDB = new IDBFactory();
});

afterEach(async () => {
  cleanup();
  await closeOfflineDb();
  setOverrideAddress(null);
  localStorage.clear();
  sessionStorage.clear();
  delete window.__MORVESSA__;
  vi.unstubAllGlobals();
  vi.useRealTimers();
});
