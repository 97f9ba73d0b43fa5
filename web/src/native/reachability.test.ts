import { describe, expect, test, vi } from 'vitest';
import { fetchRaw } from '@/api/fetchRaw';
import { setReachabilityRecovery } from '@/api/recovery';
import { noConnectionError } from '@/api/noConnection';
import { effectiveAddress, setSavedAddress } from '@/env/address';
import { installFakeFetch, json, type SeenRequest } from '@/test/fakeServer';
import { installFakeShell, PHONE_AGENT, type CommandHandler } from '@/test/fakeShell';
import {
  ensureReachable,
  hostAndPort,
  reconnectOnResume,
  recoverReachability,
} from './reachability';

/** A network where only the listed addresses answer the health probe. */
function answering(...bases: string[]) {
  return installFakeFetch((request: SeenRequest) => {
    if (bases.some((base) => request.url.startsWith(`${base}/api/health?probe=`))) return json({});
    throw new TypeError('Failed to fetch');
  });
}

describe('ensureReachable on the desktop', () => {
  test('a saved bridged address is replaced by the remembered server, then bridged afresh', async () => {
    const shell = installFakeShell({
      saved_server: () => 'http://mac-studio:8000',
      peer_address: () => '100.64.0.7',
      bridge_to: () => 'http://127.0.0.1:8019',
    });
    localStorage.setItem('morvessa_api', 'http://127.0.0.1:8019');
    answering('http://127.0.0.1:8019');
    await ensureReachable();
    expect(localStorage.getItem('morvessa_api')).toBe('http://mac-studio:8000');
    expect(shell.calls.map((c) => [c.name, c.args])).toEqual([
      ['saved_server', {}],
      ['peer_address', { host: 'mac-studio' }],
      ['bridge_to', { host: '100.64.0.7', port: 8000 }],
    ]);
    expect(effectiveAddress()).toBe('http://127.0.0.1:8019');
  });

  test('without a remembered server the peers are tried until one serves Morvessa', async () => {
    let bridged = '';
    installFakeShell({
      saved_server: () => null,
      peers: () => [
        ['printer', '100.64.0.2'],
        ['', '100.64.0.9'],
      ],
      bridge_to: ({ host }) => {
        bridged = String(host);
        return 'http://127.0.0.1:8019';
      },
      peer_address: () => null,
    });
    localStorage.setItem('morvessa_api', 'http://localhost:8019/');
    installFakeFetch((request) => {
      if (request.url.startsWith('http://127.0.0.1:8019/api/health') && bridged === '100.64.0.9') {
        return json({});
      }
      throw new TypeError('Failed to fetch');
    });
    await ensureReachable();
    expect(localStorage.getItem('morvessa_api')).toBe('http://100.64.0.9:8000');
  });

  test('a local or answering server needs no bridge', async () => {
    const shell = installFakeShell({});
    answering();
    await ensureReachable();
    localStorage.setItem('morvessa_api', 'http://192.168.1.10:8000');
    answering('http://192.168.1.10:8000');
    await ensureReachable();
    expect(shell.calls).toEqual([]);
    expect(effectiveAddress()).toBe('http://192.168.1.10:8000');
  });

  test.each<[string, Record<string, CommandHandler>]>([
    ['no peer address', { peer_address: () => null }],
    [
      'a refusing bridge',
      {
        peer_address: () => '100.64.0.7',
        bridge_to: () => Promise.reject(new Error('Сеть не запущена')),
      },
    ],
    [
      'a bridge that does not answer',
      { peer_address: () => '100.64.0.7', bridge_to: () => 'http://127.0.0.1:8019' },
    ],
    ['no native commands at all', {}],
  ])('%s ends quietly with the saved address', async (_case, commands) => {
    installFakeShell(commands);
    localStorage.setItem('morvessa_api', 'http://mac-studio:8000');
    answering();
    await expect(ensureReachable()).resolves.toBeUndefined();
    expect(effectiveAddress()).toBe('http://mac-studio:8000');
  });

  test('a bridge refused because its port is taken keeps the address and says why', async () => {
    const refusal = 'Частная сеть недоступна: порт 8019 на этом компьютере занят другой программой';
    const shell = installFakeShell({
      peer_address: () => '100.64.0.7',
      bridge_to: () => Promise.reject(refusal),
    });
    localStorage.setItem('morvessa_api', 'http://mac-studio:8000');
    const net = answering('http://127.0.0.1:8019');
    await ensureReachable();
    expect(effectiveAddress()).toBe('http://mac-studio:8000');
    expect(net.requests.some((r) => r.url.startsWith('http://127.0.0.1:8019'))).toBe(false);
    expect(noConnectionError().message).toBe(
      `Нет связи с сервером http://mac-studio:8000. ${refusal}.`,
    );

    shell.remove();
    installFakeShell({
      peer_address: () => '100.64.0.7',
      bridge_to: () => 'http://127.0.0.1:8019',
    });
    await ensureReachable();
    expect(effectiveAddress()).toBe('http://127.0.0.1:8019');
    expect(noConnectionError().message).not.toContain(refusal);
  });

  test('outside the shell nothing is asked', async () => {
    const net = answering();
    localStorage.setItem('morvessa_api', 'http://127.0.0.1:8019');
    await ensureReachable();
    expect(net.requests).toEqual([]);
  });
});

test('on a phone the peer address is asked up to 30 times a second apart', async () => {
  vi.useFakeTimers();
  let asked = 0;
  installFakeShell(
    {
      peer_address: () => (++asked < 5 ? null : '100.64.0.7'),
      bridge_to: () => 'http://127.0.0.1:8019',
    },
    'Mozilla/5.0 (Linux; Android 14)',
  );
  localStorage.setItem('morvessa_api', 'http://mac-studio:8000');
  answering('http://127.0.0.1:8019');
  const done = ensureReachable();
  await vi.advanceTimersByTimeAsync(10_000);
  await done;
  expect(asked).toBe(5);
  expect(effectiveAddress()).toBe('http://127.0.0.1:8019');
});

test.each([
  ['http://mac-studio:8000', 'mac-studio', 8000],
  ['https://mail.example.org', 'mail.example.org', 8000],
  ['http://[fd7a::1]:9000/path', 'fd7a::1', 9000],
  ['100.64.0.7:8123', '100.64.0.7', 8123],
])('host and port of %s', (address, host, port) => {
  expect(hostAndPort(address)).toEqual({ host, port });
});

describe('resume on a phone', () => {
  test('announces the restored network only after an offline spell, at most every 5 s', async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    installFakeShell({}, PHONE_AGENT);
    localStorage.setItem('morvessa_token', 'key');
    const net = answering('');
    const restored = vi.fn();
    window.addEventListener('morvessa:network-restored', restored);
    window.dispatchEvent(
      new CustomEvent('morvessa:offline', { detail: { offline: true, queued: 1 } }),
    );
    await reconnectOnResume();
    await reconnectOnResume();
    expect(restored).toHaveBeenCalledTimes(1);
    expect(net.requests).toHaveLength(1);
    vi.setSystemTime(Date.now() + 5000);
    await reconnectOnResume();
    window.removeEventListener('morvessa:network-restored', restored);
    expect(net.requests).toHaveLength(2);
    expect(restored).toHaveBeenCalledTimes(1);
  });

  test('a server that does not answer starts a recovery shared by every caller', async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(Date.now() + 60_000);
    const shell = installFakeShell({ restart_private_network: () => null }, PHONE_AGENT);
    localStorage.setItem('morvessa_token', 'key');
    answering();
    const [first, second] = [recoverReachability(), recoverReachability()];
    expect(second).toBe(first);
    await reconnectOnResume();
    expect(await first).toBe(false);
    // The resume found the recovery under way and joined it instead of restarting again.
    expect(shell.calls.filter((c) => c.name === 'restart_private_network')).toHaveLength(1);
  });
});

test('on a phone a failed GET waits for the private network to be rebuilt and is sent again', async () => {
  setReachabilityRecovery(recoverReachability);
  const shell = installFakeShell(
    {
      restart_private_network: () => {
        throw new Error('Не поддерживается');
      },
      peer_address: () => '100.64.0.7',
      bridge_to: () => 'http://127.0.0.1:8019',
    },
    PHONE_AGENT,
  );
  setSavedAddress('http://mac.example:8000');
  const net = installFakeFetch((request) => {
    if (request.url.startsWith('http://127.0.0.1:8019')) return json({ via: 'bridge' });
    throw new TypeError('Failed to fetch');
  });
  const restored = vi.fn();
  window.addEventListener('morvessa:network-restored', restored);
  const response = await fetchRaw('/api/dashboard');
  window.removeEventListener('morvessa:network-restored', restored);
  expect(await response.json()).toEqual({ via: 'bridge' });
  expect(restored).toHaveBeenCalledTimes(1);
  expect(shell.calls.map((c) => c.name)).toEqual([
    'restart_private_network',
    'peer_address',
    'bridge_to',
  ]);
  expect(shell.calls[2].args).toEqual({ host: '100.64.0.7', port: 8000 });
  expect(net.requests.at(-1)?.url).toBe('http://127.0.0.1:8019/api/dashboard');
});
