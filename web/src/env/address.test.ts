import { describe, expect, test, vi } from 'vitest';
import { installFakeShell, PHONE_AGENT } from '@/test/fakeShell';
import {
  effectiveAddress,
  isLocalAddress,
  savedOrDefaultAddress,
  setOverrideAddress,
  setSavedAddress,
} from './address';
import { currentScope } from '@/api/scope';

describe('default address (page loaded over http)', () => {
  test('a plain browser talks to its own origin', () => {
    expect(savedOrDefaultAddress()).toBe('');
  });

  test('the desktop shell talks to the server on this computer', () => {
    installFakeShell({});
    expect(savedOrDefaultAddress()).toBe('http://127.0.0.1:8000');
  });

  test('the phone shell talks to its own origin', () => {
    installFakeShell({}, PHONE_AGENT);
    expect(savedOrDefaultAddress()).toBe('');
  });

  test('a page not loaded over http uses the server on this computer', () => {
    vi.stubGlobal('location', { protocol: 'file:', origin: 'null' });
    expect(savedOrDefaultAddress()).toBe('http://127.0.0.1:8000');
  });
});

describe('saved address', () => {
  test.each([
    ['http://192.168.1.10:8000/', 'http://192.168.1.10:8000'],
    ['http://localhost:8000//', 'http://127.0.0.1:8000'],
    ['https://LOCALHOST', 'https://127.0.0.1'],
    ['localhost:8000', '127.0.0.1:8000'],
    ['http://localhost.example.org:8000', 'http://localhost.example.org:8000'],
    ['  http://mail.example.org:8000/  ', 'http://mail.example.org:8000'],
  ])('%j is used as %j', (typed, used) => {
    setSavedAddress(typed);
    expect(savedOrDefaultAddress()).toBe(used);
  });

  test('saving trims and drops trailing slashes; an empty value returns to the default', () => {
    setSavedAddress('  http://10.0.0.5:8000/// ');
    expect(localStorage.getItem('morvessa_api')).toBe('http://10.0.0.5:8000');
    setSavedAddress('   ');
    expect(localStorage.getItem('morvessa_api')).toBeNull();
  });

  test('a bridge override wins for requests but not for the scope', () => {
    setSavedAddress('http://100.64.0.7:8000');
    localStorage.setItem('morvessa_token', 'abcdefghijklmnopqrstuvwxyz');
    setOverrideAddress('http://localhost:8019/');
    expect(effectiveAddress()).toBe('http://127.0.0.1:8019');
    expect(currentScope()).toBe('http://100.64.0.7:8000|klmnopqrstuvwxyz');
    setOverrideAddress(null);
    expect(effectiveAddress()).toBe('http://100.64.0.7:8000');
  });

  test('scope without a key is anonymous', () => {
    expect(currentScope()).toBe('|anonymous');
  });
});

test.each([
  ['http://localhost', true],
  ['localhost:8000', true],
  ['https://127.0.0.1:8019', true],
  ['http://[::1]:8000/', true],
  ['http://127.0.0.10', false],
  ['http://localhost.example.org', false],
  ['http://192.168.1.10:8000', false],
])('%s is local: %s', (address, local) => {
  expect(isLocalAddress(address)).toBe(local);
});
