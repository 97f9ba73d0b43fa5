// The settings page's desktop cards in the real program: launch at login through the XDG
// autostart folder, a test notification reaching the notification server, and an update
// checked and installed from the card against a loopback update endpoint.
import assert from 'node:assert/strict';
import { copyFileSync, existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import { screenshot, startSessionBus, testEnvironment, visibleWindows } from './lib/desktop.mjs';
import { startNotificationDaemon } from './lib/notification_daemon.mjs';
import { programsAt } from './lib/programs.mjs';
import { startSampleServer } from './lib/sample_server.mjs';
import { stageUpdate, updateBuild } from './lib/update_build.mjs';
import { signIn } from './lib/sign_in.mjs';
import { Driver, waitFor } from './lib/webdriver.mjs';

// Serves `routes` (path → bytes, or a bare status) on the port the build's endpoint names.
function serve(port, routes) {
  const server = createServer((req, res) => {
    const answer = routes[req.url];
    if (typeof answer === 'number') return res.writeHead(answer).end();
    res.writeHead(answer ? 200 : 404);
    res.end(answer);
  });
  return new Promise((resolve) => {
    server.listen(port, '127.0.0.1', () =>
      resolve({
        close: () =>
          new Promise((done) => {
            server.closeAllConnections();
            server.close(done);
          }),
      }),
    );
  });
}

// Finds the card whose heading reads `title` (as `card`) inside a page script.
const findCard = (title) => `
  const card = [...document.querySelectorAll('.settings-card')].find(
    (c) => c.querySelector('.settings-card-title')?.textContent === ${JSON.stringify(title)});`;

// A page script: whether that card shows `text`.
const cardShows = (title, text) =>
  `${findCard(title)} return Boolean(card?.textContent.includes(${JSON.stringify(text)}));`;

// A page script: presses the enabled button labelled `label` in that card.
const pressIn = (title, label) => `${findCard(title)}
  const button = [...(card?.querySelectorAll('button') ?? [])].find(
    (b) => b.textContent.trim() === ${JSON.stringify(label)});
  if (!button || button.disabled) return false;
  button.click();
  return true;`;

describe('the settings page in the desktop program', () => {
  const state = {};
  before(async () => {
    const build = await updateBuild();
    state.root = mkdtempSync(join(tmpdir(), 'morvessa-settings-e2e-'));
    // A copy of the installation of its own: installing the update replaces it.
    const staged = stageUpdate(build, state.root);
    state.install = staged.install;
    state.executable = staged.executable;
    state.manifest = JSON.stringify(staged.manifest);
    // Nothing is offered until a test puts the manifest in place.
    state.routes = {
      '/client/latest.json': 204,
      '/packages/morvessa-0.2.0.tar.gz': staged.packageBytes,
    };
    state.updates = await serve(build.port, state.routes);

    state.bus = startSessionBus();
    state.daemon = await startNotificationDaemon(state.bus);
    state.server = await startSampleServer();
    state.box = testEnvironment(state.bus);
    state.entry = join(state.box.home, '.config', 'autostart', 'com.morvessa.background.desktop');
    state.marker = join(state.box.home, '.local', 'share', 'Morvessa', 'autostart-disabled');
    state.driver = await Driver.start(state.box.env);
    state.session = await state.driver.newSession(state.executable, ['--automation']);

    const page = state.session;
    await signIn(page, state.server);
    await page.click('a[href="/settings"]');
    await page.waitFor(cardShows('Работа в фоне', 'Запускать'), 15000, 'the settings page');
  });
  after(async () => {
    for (const { pid } of programsAt(state.executable)) process.kill(pid, 'SIGTERM');
    await state.session?.close();
    state.driver?.stop();
    await state.daemon?.stop();
    await state.server?.stop();
    state.bus?.stop();
    state.box?.cleanup();
    await state.updates?.close();
    rmSync(state.root, { recursive: true, force: true });
  });

  const switchState = () =>
    state.session.run(`
      const toggle = document.querySelector('.settings-switch input');
      return toggle && !toggle.disabled ? toggle.checked : null;`);

  // The user's click on the switch, with the switch in the middle of the window, clear of the
  // fixed title bar.
  const pressSwitch = async () => {
    await state.session.run(
      "document.querySelector('.settings-switch').scrollIntoView({ block: 'center' });",
    );
    await state.session.click('.settings-switch-track');
  };

  test('launch at login is switched off and on: the autostart entry is removed and written', async () => {
    // The start-up repair turned it on; the card reads that state.
    assert.equal(await waitFor(async () => (await switchState()) === true, 10000, 'on'), true);
    const entry = readFileSync(state.entry, 'utf8');
    assert.ok(entry.includes(`\nExec="${state.executable}" --background\n`), entry);

    await pressSwitch();
    await waitFor(async () => (await switchState()) === false, 10000, 'the switch off');
    assert.equal(existsSync(state.entry), false);
    assert.equal(readFileSync(state.marker, 'utf8'), 'disabled\n');

    await pressSwitch();
    await waitFor(async () => (await switchState()) === true, 10000, 'the switch on');
    assert.equal(readFileSync(state.entry, 'utf8'), entry);
    assert.equal(existsSync(state.marker), false);
  });

  test('the notifications card sends a test notification that reaches the server', async () => {
    await state.session.waitFor(cardShows('Уведомления', 'Разрешены'), 15000, 'the permission');
    assert.equal(await state.session.run(pressIn('Уведомления', 'Разрешить и проверить')), true);
    const notice = await waitFor(
      async () =>
        (await state.daemon.notices()).find(
          (n) => n.title === 'Morvessa' && n.body === 'Проверка системных уведомлений',
        ),
      20000,
      'the test notification',
    );
    assert.equal(notice.app, 'Morvessa');
    await state.session.waitFor(
      cardShows('Уведомления', 'Проверочное уведомление отправлено в систему.'),
      15000,
      'the result text',
    );
  });

  test('the page fits the window in both themes', async () => {
    for (const theme of ['dark', 'light']) {
      await state.session.run(
        `localStorage.setItem('morvessa_theme', '${theme}'); location.reload();`,
      );
      await state.session.waitFor(
        `return document.documentElement.dataset.theme === '${theme}' &&
          document.querySelectorAll('.settings-card').length >= 10;`,
        15000,
        `the ${theme} page`,
      );
      // Nothing is wider than the window: no card or field pushes the page sideways.
      assert.equal(
        await state.session.run('return document.documentElement.scrollWidth <= window.innerWidth'),
        true,
      );
      const file = join(state.root, `settings-${theme}.png`);
      screenshot(file, visibleWindows()[0]);
      if (process.env.MORVESSA_E2E_SCREENSHOTS)
        copyFileSync(file, join(process.env.MORVESSA_E2E_SCREENSHOTS, `settings-${theme}.png`));
    }
  });

  test('the updates card checks, offers the signed version and installs it', async () => {
    const card = (expected) =>
      state.session.waitFor(cardShows('Обновления', expected), 20000, expected);
    await card('Установлена версия 0.1.99');
    assert.equal(await state.session.run(pressIn('Обновления', 'Проверить обновления')), true);
    await card('Установлена последняя версия');

    state.routes['/client/latest.json'] = state.manifest;
    assert.equal(await state.session.run(pressIn('Обновления', 'Проверить обновления')), true);
    await card('Доступно обновление 0.2.0');
    const [running] = programsAt(state.executable);
    assert.equal(await state.session.run(pressIn('Обновления', 'Обновить')), true);
    await card('Обновление 0.2.0 установлено. Перезапускаю…');
    assert.equal(
      readFileSync(join(state.install, 'resources', 'update-marker.txt'), 'utf8'),
      '0.2.0',
    );
    await waitFor(
      () => programsAt(state.executable).find((p) => p.pid !== running.pid),
      15000,
      'the restarted program',
    );
  });
});
