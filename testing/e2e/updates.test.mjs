// An update served on this machine, checked, installed and restarted into by the real program.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import { isRunning, startSessionBus, testEnvironment, visibleWindows } from './lib/desktop.mjs';
import { programsAt } from './lib/programs.mjs';
import { stageUpdate, updateBuild } from './lib/update_build.mjs';
import { Driver, waitFor } from './lib/webdriver.mjs';

const offered = { currentVersion: '0.1.99', availableVersion: '0.2.0', packageManaged: false };

// Serves `files` (path → bytes) on the loopback port the build's endpoint names.
function serve(port, files) {
  const requests = [];
  const server = createServer((req, res) => {
    requests.push({ path: req.url, accept: req.headers.accept });
    const body = files[req.url];
    res.writeHead(body ? 200 : 404);
    res.end(body);
  });
  return new Promise((resolve) => {
    server.listen(port, '127.0.0.1', () =>
      resolve({
        requests,
        close: () =>
          new Promise((done) => {
            server.closeAllConnections();
            server.close(done);
          }),
      }),
    );
  });
}

describe('an update offered by the update server', () => {
  const state = {};
  before(async () => {
    const build = await updateBuild();
    state.root = mkdtempSync(join(tmpdir(), 'morvessa-update-e2e-'));
    // A copy of the installation of its own, since the update replaces it.
    const staged = stageUpdate(build, state.root, {
      version: 'v0.2.0',
      notes: 'Исправления',
      pub_date: '2027-01-01T09:00:00Z',
    });
    state.install = staged.install;
    state.executable = staged.executable;
    state.server = await serve(build.port, {
      '/client/latest.json': JSON.stringify(staged.manifest),
      '/packages/morvessa-0.2.0.tar.gz': staged.packageBytes,
    });

    state.bus = startSessionBus();
    state.box = testEnvironment(state.bus);
    state.driver = await Driver.start(state.box.env);
    state.session = await state.driver.newSession(state.executable, [
      '--automation',
      '--background',
    ]);
  });
  after(async () => {
    for (const { pid } of programsAt(state.executable)) process.kill(pid, 'SIGTERM');
    await state.session?.close();
    state.driver?.stop();
    state.bus?.stop();
    state.box?.cleanup();
    await state.server?.close();
    rmSync(state.root, { recursive: true, force: true });
  });

  test('check_update_now offers the signed version and tells the page', async () => {
    const seen = await state.session.run(`
      const event = new Promise((resolve) => {
        const stop = window.__MORVESSA__.listen('app-update-status', (payload) => { stop(); resolve(payload); });
      });
      const answer = await window.__MORVESSA__.invoke('check_update_now', {});
      return { answer, event: await event };`);
    assert.deepEqual(seen, { answer: offered, event: offered });
    assert.deepEqual(await state.session.invoke('get_update_status', {}), {
      ok: true,
      value: offered,
    });
    assert.ok(
      state.server.requests.some(
        (r) => r.path === '/client/latest.json' && r.accept === 'application/json',
      ),
    );
  });

  test('install_update replaces the installation and restarts it with the same arguments', async () => {
    const [running] = programsAt(state.executable);
    assert.ok(running, 'the program runs from its installation folder');
    assert.deepEqual(await state.session.invoke('install_update', { version: '0.2.0' }), {
      ok: true,
      value: 'Обновление 0.2.0 установлено. Перезапускаю…',
    });
    assert.equal(
      readFileSync(join(state.install, 'resources', 'update-marker.txt'), 'utf8'),
      '0.2.0',
    );
    assert.deepEqual(readdirSync(join(state.root, 'opt')), ['morvessa']);
    assert.ok(
      state.server.requests.some(
        (r) => r.path.startsWith('/packages/') && r.accept === 'application/octet-stream',
      ),
    );

    const restarted = await waitFor(
      () => programsAt(state.executable).find((p) => p.pid !== running.pid),
      15000,
      'the restarted program',
    );
    assert.deepEqual(restarted.args, ['--automation', '--background']);
    await waitFor(() => !isRunning(running.pid), 10000, 'the old program to end');
    // Started with --background, it comes back hidden.
    await new Promise((r) => setTimeout(r, 1000));
    assert.ok(isRunning(restarted.pid));
    assert.equal(visibleWindows().length, 0);
  });
});
