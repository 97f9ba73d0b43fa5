// Launch at login through the desktop's autostart folder, in the real program.
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import { startSessionBus, testEnvironment } from './lib/desktop.mjs';
import { updateBuild } from './lib/update_build.mjs';
import { Driver } from './lib/webdriver.mjs';

describe('launch at login', () => {
  const state = {};
  before(async () => {
    const build = await updateBuild();
    state.executable = join(build.installDir, 'morvessa');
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
