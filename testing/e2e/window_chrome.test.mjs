// The window's own buttons in the real program: where the desktop's decoration layout puts
// them, the room the page's title bar leaves for them, and their pause while a dialog is open.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import {
  program,
  regionShows,
  startSessionBus,
  testEnvironment,
  visibleWindows,
  windowGeometry,
} from './lib/desktop.mjs';
import { Driver, waitFor } from './lib/webdriver.mjs';

const CLOSE = '#ff5f57';

function withLayout(decorationLayout) {
  const state = {};
  before(async () => {
    state.bus = startSessionBus();
    state.box = testEnvironment(state.bus, { decorationLayout });
    state.driver = await Driver.start(state.box.env);
    state.session = await state.driver.newSession(program, ['--automation']);
    [state.id] = await waitFor(
      () => visibleWindows().length === 1 && visibleWindows(),
      5000,
      'the window',
    );
    state.width = windowGeometry(state.id).WIDTH;
  });
  after(async () => {
    await state.session?.close();
    state.driver?.stop();
    state.bus?.stop();
    state.box?.cleanup();
  });
  return state;
}

const corner = (state, atEnd) => ({
  x: atEnd ? state.width - 160 : 0,
  y: 0,
  width: 160,
  height: 60,
});

const room = (state) =>
  state.session.run(`
    const style = getComputedStyle(document.documentElement);
    return [style.getPropertyValue('--window-buttons-start'), style.getPropertyValue('--window-buttons-end')];
  `);

describe('window buttons on a desktop that puts them on the right', () => {
  const app = withLayout('menu:minimize,maximize,close');

  test('sit at the trailing edge, and the title bar leaves them room there', async () => {
    await app.session.waitFor(
      `return getComputedStyle(document.documentElement).getPropertyValue('--window-buttons-end') !== ''`,
      5000,
      'the room for the buttons',
    );
    assert.deepEqual(await room(app), ['0px', '88px']);
    assert.equal(regionShows(app.id, corner(app, true), CLOSE), true);
    assert.equal(regionShows(app.id, corner(app, false), CLOSE), false);
  });

  test('pause while the page shows a modal dialog', async () => {
    await app.session.run(`
      const dialog = document.createElement('div');
      dialog.id = 'test-dialog';
      dialog.setAttribute('role', 'dialog');
      dialog.setAttribute('aria-modal', 'true');
      document.body.append(dialog);
    `);
    await waitFor(() => !regionShows(app.id, corner(app, true), CLOSE), 5000, 'dimmed buttons');
    await app.session.run(`document.getElementById('test-dialog').remove()`);
    await waitFor(() => regionShows(app.id, corner(app, true), CLOSE), 5000, 'buttons back');
  });
});

describe('window buttons on a desktop that puts them on the left', () => {
  const app = withLayout('close,minimize,maximize:');

  test('sit at the leading edge, after a reload too', async () => {
    await app.session.run('location.reload()');
    await app.session.waitFor(
      `return getComputedStyle(document.documentElement).getPropertyValue('--window-buttons-start') === '88px'`,
      5000,
      'the room for the buttons',
    );
    assert.equal(regionShows(app.id, corner(app, false), CLOSE), true);
    assert.equal(regionShows(app.id, corner(app, true), CLOSE), false);
  });
});
