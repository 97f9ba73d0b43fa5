// The Debian package: its metadata and contents, what Debian's own checkers say of it, and the
// program unpacked from it starting to its page under Xvfb.
import assert from 'node:assert/strict';
import { execFileSync, spawn, spawnSync } from 'node:child_process';
import { mkdtempSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import { screenshot, startSessionBus, testEnvironment, visibleWindows } from './lib/desktop.mjs';
import { top } from './lib/program_build.mjs';
import { programsAt } from './lib/programs.mjs';
import { Driver, waitFor } from './lib/webdriver.mjs';

const folder = join(top, 'build', 'package');

function run(command, args) {
  return spawnSync(command, args, { encoding: 'utf8' });
}

describe('the Debian package', () => {
  let deb;
  let root;

  before(() => {
    execFileSync(join(top, 'scripts', 'package'), { stdio: 'ignore' });
    const built = readdirSync(folder).filter((name) => /^morvessa_.+\.deb$/.test(name));
    assert.equal(built.length, 1, `one package in ${folder}`);
    deb = join(folder, built[0]);
    root = mkdtempSync(join(tmpdir(), 'morvessa-package-'));
    execFileSync('dpkg-deb', ['-x', deb, root]);
  });
  after(() => rmSync(root, { recursive: true, force: true }));

  test('declares the libraries it links and installs the program under /opt', () => {
    const field = (name) =>
      execFileSync('dpkg-deb', ['-f', deb, name], { encoding: 'utf8' }).trim();
    assert.equal(field('Package'), 'morvessa');
    const depends = field('Depends');
    for (const library of [
      'libwebkit2gtk-4.1-0',
      'libgtk-3-0',
      'libcurl4',
      'libsodium23',
      'xdg-utils',
    ]) {
      assert.match(depends, new RegExp(`(^|, )${library}( |,|$)`), library);
    }
    const files = execFileSync('dpkg-deb', ['-c', deb], { encoding: 'utf8' });
    for (const path of [
      './opt/morvessa/morvessa',
      './opt/morvessa/plugins/MorvessaTodayWidget',
      './opt/morvessa/resources/',
      './usr/bin/morvessa -> /opt/morvessa/morvessa',
      './usr/share/applications/com.morvessa.app.desktop',
      './usr/share/metainfo/com.morvessa.app.metainfo.xml',
      './usr/share/icons/hicolor/48x48/apps/com.morvessa.app.png',
      './usr/share/icons/hicolor/256x256/apps/com.morvessa.app.png',
      './usr/share/icons/hicolor/scalable/apps/com.morvessa.app.svg',
    ]) {
      assert.ok(files.includes(path), path);
    }
  });

  test('passes lintian, the AppStream validator and the desktop-entry validator', () => {
    const lintian = run('lintian', ['--fail-on', 'error', deb]);
    assert.equal(lintian.status, 0, lintian.stdout + lintian.stderr);
    assert.doesNotMatch(lintian.stdout, /^E: /m);
    const metainfo = join(root, 'usr/share/metainfo/com.morvessa.app.metainfo.xml');
    const appstream = run('appstreamcli', ['validate', '--no-net', metainfo]);
    assert.equal(appstream.status, 0, appstream.stdout + appstream.stderr);
    const entry = join(root, 'usr/share/applications/com.morvessa.app.desktop');
    const desktop = run('desktop-file-validate', [entry]);
    assert.equal(desktop.status, 0, desktop.stdout + desktop.stderr);
    assert.match(run('grep', ['^Exec=', entry]).stdout, /^Exec="\/opt\/morvessa\/morvessa" %U$/m);
  });

  test('the unpacked program starts to its page', async () => {
    const bus = startSessionBus();
    const box = testEnvironment(bus);
    const child = spawn(join(root, 'opt/morvessa/morvessa'), [], { env: box.env, stdio: 'ignore' });
    const shot = join(box.home, 'window.png');
    // A window still empty has one or two colours; the login page's text and controls many more.
    const colours = () => {
      screenshot(shot, visibleWindows()[0]);
      return Number(execFileSync('identify', ['-format', '%k', shot], { encoding: 'utf8' }));
    };
    try {
      await waitFor(() => visibleWindows().length === 1, 15000, 'the window');
      await waitFor(() => colours() > 100, 15000, 'the page painted in the window');
    } finally {
      child.kill();
      bus.stop();
      box.cleanup();
    }
  });
  test('started with --automation, the packaged program cannot be driven', async () => {
    const bus = startSessionBus();
    const box = testEnvironment(bus);
    const driver = await Driver.start(box.env);
    const program = join(root, 'opt/morvessa/morvessa');
    try {
      const session = driver.newSession(program, ['--automation']).then(
        () => 'driven',
        () => 'refused',
      );
      const waited = new Promise((r) => setTimeout(() => r('not driven'), 10000));
      assert.notEqual(await Promise.race([session, waited]), 'driven');
      // It started as an ordinary program would.
      assert.equal(programsAt(program).length, 1);
    } finally {
      for (const { pid } of programsAt(program)) process.kill(pid);
      driver.stop();
      bus.stop();
      box.cleanup();
    }
  });
});
