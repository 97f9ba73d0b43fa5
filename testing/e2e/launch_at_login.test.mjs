// Launch at login through the desktop's autostart folder, in the real program.
import assert from 'node:assert/strict';
import { cpSync, existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import { program, startSessionBus, testEnvironment } from './lib/desktop.mjs';
import { updateBuild } from './lib/update_build.mjs';
import { Driver } from './lib/webdriver.mjs';

describe('launch at login', () => {
  const state = {};
  before(async () => {
    // Launch at login belongs to an installed copy: the build's folder, copied elsewhere.
    const build = await updateBuild();
    state.installed = mkdtempSync(join(tmpdir(), 'morvessa-installed-'));
    cpSync(build.installDir, join(state.installed, 'morvessa'), { recursive: true });
    state.executable = join(state.installed, 'morvessa', 'morvessa');
    state.bus = startSessionBus();
    state.box = testEnvironment(state.bus);
    state.entry = join(state.box.home, '.config', 'autostart', 'com.morvessa.background.desktop');
    state.marker = join(state.box.home, '.local', 'share', 'Morvessa', 'autostart-disabled');
    state.driver = await Driver.start(state.box.env);
    state.session = await state.driver.newSession(state.executable, ['--automation']);
  });
  after(async () => {
    await state.session?.close();
    state.driver?.stop();
    state.bus?.stop();
    state.box?.cleanup();
    if (state.installed) rmSync(state.installed, { recursive: true, force: true });
  });

  test('is on after the first start and turns off and on again', async () => {
    // Neither entry nor marker: the start-up repair turned it on.
    assert.deepEqual(await state.session.invoke('launch_at_login_enabled', {}), {
      ok: true,
      value: true,
    });
    const entry = readFileSync(state.entry, 'utf8');
    assert.ok(entry.includes(`\nExec="${state.executable}" --background\n`), entry);

    assert.deepEqual(await state.session.invoke('set_launch_at_login', { enabled: false }), {
      ok: true,
      value: false,
    });
    assert.equal(existsSync(state.entry), false);
    assert.equal(readFileSync(state.marker, 'utf8'), 'disabled\n');
    assert.deepEqual(await state.session.invoke('launch_at_login_enabled', {}), {
      ok: true,
      value: false,
    });

    assert.deepEqual(await state.session.invoke('set_launch_at_login', { enabled: true }), {
      ok: true,
      value: true,
    });
    assert.equal(readFileSync(state.entry, 'utf8'), entry);
    assert.equal(existsSync(state.marker), false);
  });

  test('refuses an argument of the wrong type before anything changes', async () => {
    const answer = await state.session.invoke('set_launch_at_login', { enabled: 'yes' });
    assert.equal(answer.ok, false);
    assert.equal(existsSync(state.entry), true);
  });
});

describe('launch at login from the build folder', () => {
  const state = {};
  before(async () => {
    state.bus = startSessionBus();
    state.box = testEnvironment(state.bus);
    state.driver = await Driver.start(state.box.env);
    state.session = await state.driver.newSession(program, ['--automation']);
  });
  after(async () => {
    await state.session?.close();
    state.driver?.stop();
    state.bus?.stop();
    state.box?.cleanup();
  });

  test('writes no autostart entry and says it needs an installed copy', async () => {
    assert.deepEqual(await state.session.invoke('launch_at_login_enabled', {}), {
      ok: true,
      value: false,
    });
    assert.deepEqual(await state.session.invoke('set_launch_at_login', { enabled: true }), {
      ok: false,
      error: 'Автозапуск доступен в установленном приложении',
      type: 'string',
    });
    assert.equal(existsSync(join(state.box.home, '.config', 'autostart')), false);
  });
});
