// The real program under Xvfb, driven through WebKitWebDriver.
import assert from 'node:assert/strict';
import { readFileSync, readdirSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import {
  click,
  isRunning,
  key,
  launchAgain,
  program,
  startSessionBus,
  testEnvironment,
  visibleWindows,
  windowGeometry,
  windowProcess,
} from './lib/desktop.mjs';
import { processTree } from '../bench/processes.mjs';
import { Driver, waitFor } from './lib/webdriver.mjs';

function filesUnder(folder) {
  try {
    return readdirSync(folder, { recursive: true, withFileTypes: true }).filter((e) => e.isFile());
  } catch {
    return [];
  }
}

function withProgram(args) {
  const state = {};
  before(async () => {
    state.bus = startSessionBus();
    state.box = testEnvironment(state.bus);
    state.driver = await Driver.start(state.box.env);
    state.session = await state.driver.newSession(program, ['--automation', ...args]);
  });
  after(async () => {
    await state.session?.close();
    state.driver?.stop();
    state.bus?.stop();
    state.box?.cleanup();
  });
  return state;
}

describe('the window "main"', () => {
  const app = withProgram([]);

  test('shows the embedded page at its size, titled Morvessa', async () => {
    assert.equal(await app.session.url(), 'app://localhost/');
    const page = await app.session.run(
      'return { origin: location.origin, width: innerWidth, height: innerHeight, visible: document.visibilityState, shell: typeof window.__MORVESSA__.invoke };',
    );
    assert.deepEqual(page, {
      origin: 'app://localhost',
      width: 1440,
      height: 900,
      visible: 'visible',
      shell: 'function',
    });
    const windows = await waitFor(
      () => visibleWindows().length === 1 && visibleWindows(),
      5000,
      'the window',
    );
    assert.equal(windows.length, 1);
  });

  test('answers the commands from inside the page', async () => {
    const cases = [
      ['register_push', {}, { ok: false, error: 'Push доступен на iPhone', type: 'string' }],
      ['unregister_push', {}, { ok: true, value: null }],
      [
        'restart_private_network',
        {},
        { ok: false, error: 'перезапуск встроенной сети нужен только на телефоне', type: 'string' },
      ],
      ['sync_agenda_notifications', { scope: 'abc', items: [] }, { ok: true, value: [] }],
      [
        'sync_agenda_notifications',
        { scope: 'abc', items: [{ key: 'k', title: 't', body: 'b', at: '2027-01-01T10:00:00Z' }] },
        { ok: true, value: [] },
      ],
    ];
    for (const [name, args, expected] of cases) {
      assert.deepEqual(await app.session.invoke(name, args), expected, name);
    }
  });

  test('refuses unknown names and bad arguments, and keeps working', async () => {
    const refused = [
      ['Register_push', {}],
      ['register_push ', {}],
      ['no_such_command', {}],
      ['sync_agenda_notifications', { scope: 'abc' }],
      [
        'sync_agenda_notifications',
        { scope: 'abc', items: [{ key: 'k', title: 't', body: 'b', at: 5 }] },
      ],
      ['sync_agenda_notifications', 'not an object'],
    ];
    for (const [name, args] of refused) {
      const answer = await app.session.invoke(name, args);
      assert.equal(answer.ok, false, name);
      assert.equal(answer.type, 'string', name);
    }
    const bytes = await app.session.run(
      `try { await window.__MORVESSA__.invoke('unregister_push', new Uint8Array([1, 2])); return 'resolved'; }
       catch (error) { return error; }`,
    );
    assert.match(bytes, /байтами/);
    assert.deepEqual(await app.session.invoke('unregister_push', {}), { ok: true, value: null });
  });

  test('arguments that cannot travel as JSON settle the call at once', async () => {
    const answers = await app.session.run(`
      const deep = (levels) => { let v = {}; for (let i = 0; i < levels; i++) v = { v }; return v; };
      const cyclic = {}; cyclic.self = cyclic;
      const cases = {
        function: () => 1,
        symbol: Symbol('s'),
        getter: { get port() { throw new Error('no'); } },
        proxy: new Proxy({}, { ownKeys() { throw new Error('no'); } }),
        nested: deep(200000),
        cyclic,
        bigint: { port: 10n },
      };
      const out = {};
      for (const [label, args] of Object.entries(cases)) {
        const settled = window.__MORVESSA__.invoke('unregister_push', args).then(
          (value) => 'resolved ' + JSON.stringify(value),
          (error) => typeof error + ' ' + error);
        out[label] = await Promise.race([settled, new Promise((r) => setTimeout(() => r('pending'), 3000))]);
      }
      return out;
    `);
    for (const [label, answer] of Object.entries(answers)) {
      assert.match(answer, /^string \S/, label);
    }
    assert.deepEqual(await app.session.invoke('unregister_push', {}), { ok: true, value: null });
  });

  test("keeps the page's storage, where the access key lives, in private folders", async () => {
    await app.session.run(`
      localStorage.setItem('morvessa_token', 'secret-key');
      await new Promise((resolve, reject) => {
        const open = indexedDB.open('morvessa-mail-drafts', 1);
        open.onupgradeneeded = () => open.result.createObjectStore('drafts');
        open.onsuccess = () => { open.result.close(); resolve(); };
        open.onerror = () => reject(open.error);
      });
      return null;`);
    const data = join(app.box.home, '.local', 'share', 'morvessa');
    await waitFor(() => filesUnder(data).length > 0, 10000, 'the stored page data');
    for (const folder of [data, join(app.box.home, '.cache', 'morvessa')]) {
      assert.equal((statSync(folder).mode & 0o777).toString(8), '700', folder);
    }
  });

  test('closing hides the window, the page keeps running, and a second launch shows it', async () => {
    const [id] = visibleWindows();
    const geometry = windowGeometry(id);
    assert.ok(geometry.WIDTH >= 1440 && geometry.HEIGHT >= 900, JSON.stringify(geometry));
    // The close button drawn in the top-left corner.
    click(id, 20, 25);
    await waitFor(() => visibleWindows().length === 0, 5000, 'the window to hide');
    assert.equal(await app.session.run('return document.visibilityState'), 'hidden');
    assert.equal(
      await app.session.run('return await new Promise((r) => setTimeout(() => r("ran"), 50))'),
      'ran',
    );
    // Animations stand still while nobody sees them, and turn again once the window is back.
    const spinnerState = `let probe = document.getElementById('spinner-probe');
      if (!probe) {
        probe = document.createElement('span');
        probe.id = 'spinner-probe';
        probe.className = 'spin';
        document.body.append(probe);
      }
      return [document.documentElement.classList.contains('is-page-hidden'),
              probe.getAnimations().map((a) => a.playState).join()];`;
    assert.deepEqual(await app.session.run(spinnerState), [true, 'paused']);

    assert.equal(await launchAgain(app.box.env), 0);
    await waitFor(() => visibleWindows().length === 1, 5000, 'the window to come back');
    await app.session.waitFor(
      'return document.visibilityState === "visible"',
      5000,
      'a visible page',
    );
    assert.deepEqual(await app.session.run(spinnerState), [false, 'running']);
  });

  test('a second launch with --background leaves the window as it is', async () => {
    assert.equal(await launchAgain(app.box.env, ['--background']), 0);
    await new Promise((r) => setTimeout(r, 500));
    assert.equal(visibleWindows().length, 1);
  });

  // The test display (Xvfb) has no GPU, so the page is drawn without acceleration.
  test("leaves the GL driver out of the window process and gives WebKit's helpers the settings that keep it out", async () => {
    const [id] = visibleWindows();
    const pid = windowProcess(id);
    const maps = readFileSync(`/proc/${pid}/maps`, 'utf8');
    for (const library of ['libGLX_mesa', '_dri.so', 'libLLVM']) {
      assert.ok(!maps.includes(library), `${library} is loaded`);
    }
    const helpers = processTree(pid).filter((p) => p !== pid);
    assert.ok(helpers.length >= 2, 'the web and network processes');
    for (const helper of helpers) {
      const environment = readFileSync(`/proc/${helper}/environ`, 'utf8').split('\0');
      for (const setting of [
        'GDK_GL=disable',
        'WEBKIT_DISABLE_DMABUF_RENDERER=1',
        'WEBKIT_WEB_RENDER_DEVICE_FILE=/dev/dri/none',
      ]) {
        assert.ok(environment.includes(setting), `${setting} in process ${helper}`);
      }
    }
  });

  test('Ctrl+Q ends the program', async () => {
    const [id] = visibleWindows();
    const pid = windowProcess(id);
    assert.ok(isRunning(pid));
    key(id, 'ctrl+q');
    await waitFor(() => !isRunning(pid), 5000, 'the program to end');
  });
});

describe('started with --background', () => {
  const app = withProgram(['--background']);

  test(
    'the window stays hidden while the page runs and hears background-poll',
    { timeout: 90000 },
    async () => {
      assert.equal(visibleWindows().length, 0);
      assert.equal(await app.session.run('return document.visibilityState'), 'hidden');
      assert.deepEqual(await app.session.invoke('unregister_push', {}), { ok: true, value: null });
      const started = Date.now();
      const payload = await app.session.run(
        `return await new Promise((resolve) => {
         const stop = window.__MORVESSA__.listen('background-poll', (payload) => { stop(); resolve(payload); });
       });`,
      );
      assert.equal(payload, null);
      assert.ok(Date.now() - started < 75000);
    },
  );

  test('a second launch shows the hidden window', async () => {
    assert.equal(await launchAgain(app.box.env), 0);
    await waitFor(() => visibleWindows().length === 1, 5000, 'the window to show');
  });
});

describe('an argument that only begins like --background', () => {
  const app = withProgram(['--background=1', '-background']);

  test('does not hide the window', async () => {
    await waitFor(() => visibleWindows().length === 1, 5000, 'the window');
    assert.equal(await app.session.run('return document.visibilityState'), 'visible');
  });
});
