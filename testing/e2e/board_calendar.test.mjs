// The tasks board and the calendar in the real program: both open from the sidebar, a card
// moves by a click on its arrow and by the keyboard, and the server holds each move.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { startServer } from '../../sample-server/app.mjs';
import { program, startSessionBus, testEnvironment } from './lib/desktop.mjs';
import { Driver } from './lib/webdriver.mjs';
import { signIn } from './lib/sign_in.mjs';

const SUBSTITUTE = 'Найти замену на 2-й и 3-й уроки Соколова';

describe('board and calendar', () => {
  const state = {};
  before(async () => {
    state.server = await startServer({ port: 0, key: 'e2e-board-key-0123456789' });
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
    await state.server?.close();
  });

  const task = async (title) => {
    const res = await fetch(`${state.server.url}/api/tasks`, {
      headers: { Authorization: `Bearer ${state.server.key}` },
    });
    return (await res.json()).find((t) => t.title === title);
  };

  // Marks the element the script finds so that WebDriver can click it as a user would.
  async function mark(findBody, what) {
    await state.session.waitFor(
      `const found = (() => { ${findBody} })();
       if (!found) return false;
       document.querySelectorAll('[data-e2e]').forEach((e) => e.removeAttribute('data-e2e'));
       found.setAttribute('data-e2e', 'target');
       return true;`,
      10000,
      what,
    );
    return '[data-e2e="target"]';
  }

  const cardScript = (title) =>
    `return [...document.querySelectorAll('.task-card')].find((c) => c.querySelector('h3')?.textContent === ${JSON.stringify(title)});`;

  test('signs in and opens the board from the sidebar', async () => {
    const { session, server } = state;
    await signIn(session, server);
    await session.click('aside a[href="/board"]');
    await session.waitFor(
      'return document.querySelectorAll(".board-column").length === 4 && document.querySelector(".task-card") !== null',
      15000,
      'the board',
    );
    const columns = await session.run(
      'return [...document.querySelectorAll(".board-column h2")].map((h) => h.textContent)',
    );
    assert.deepEqual(columns, ['Срочное', 'Среднее', 'Перспективное', 'Контроль']);
  });

  test('moves a card by its arrow and by the keyboard', async () => {
    const { session } = state;
    // A card shows its buttons while it holds the focus or the pointer.
    const card = await mark(cardScript(SUBSTITUTE), 'the card');
    await session.run(`document.querySelector(${JSON.stringify(card)}).focus(); return null;`);
    const arrow = await mark(
      `const card = (() => { ${cardScript(SUBSTITUTE)} })();
       return card?.querySelector('button[aria-label="В «Среднее»"]');`,
      'the arrow of the card',
    );
    await session.click(arrow);
    await session.waitFor(
      `return document.querySelector('[data-category="medium"]')?.textContent.includes(${JSON.stringify(SUBSTITUTE)});`,
      10000,
      'the card in the medium column',
    );
    assert.equal((await task(SUBSTITUTE)).category, 'medium');

    const moved = await mark(cardScript(SUBSTITUTE), 'the moved card');
    await session.run(`document.querySelector(${JSON.stringify(moved)}).focus(); return null;`);
    await session.driver.request('POST', `${session.path}/actions`, {
      actions: [
        {
          type: 'key',
          id: 'keys',
          actions: [
            { type: 'keyDown', value: '\uE009' },
            { type: 'keyDown', value: '\uE008' },
            { type: 'keyDown', value: '\uE014' },
            { type: 'keyUp', value: '\uE014' },
            { type: 'keyUp', value: '\uE008' },
            { type: 'keyUp', value: '\uE009' },
          ],
        },
      ],
    });
    await session.waitFor(
      `return document.querySelector('[data-category="later"]')?.textContent.includes(${JSON.stringify(SUBSTITUTE)}) &&
         document.activeElement?.dataset.taskId !== undefined;`,
      10000,
      'the card in the later column, still focused',
    );
    assert.equal((await task(SUBSTITUTE)).category, 'later');
  });

  test('opens the calendar from the sidebar with today planned', async () => {
    const { session } = state;
    await session.click('aside a[href="/calendar"]');
    await session.waitFor(
      'return document.querySelector(".event-card") !== null',
      15000,
      'the day plan',
    );
    const page = await session.run(`return {
      heading: document.querySelector('.calendar-heading')?.textContent,
      clash: document.querySelector('.day-clash') !== null,
      running: document.querySelector('.event-card.is-now') !== null,
    }`);
    assert.match(page.heading, /· план на день$/);
    assert.equal(page.clash, true);
    assert.equal(page.running, true);
  });
});
