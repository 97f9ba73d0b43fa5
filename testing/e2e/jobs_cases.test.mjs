// The jobs and cases pages in the real program under Xvfb, against the sample server, opened
// from the sidebar the way a user reaches them.
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import { program, startSessionBus, testEnvironment } from './lib/desktop.mjs';
import { startSampleServer } from './lib/sample_server.mjs';
import { signIn } from './lib/sign_in.mjs';
import { Driver } from './lib/webdriver.mjs';

// Screenshots for a person to look at, written when this names a folder.
const shots = process.env.MORVESSA_E2E_SHOTS;

function withSignedInProgram() {
  const state = {};
  before(async () => {
    state.bus = startSessionBus();
    state.server = await startSampleServer();
    state.box = testEnvironment(state.bus);
    state.driver = await Driver.start(state.box.env);
    state.session = await state.driver.newSession(program, ['--automation']);
    const app = state.session;
    await signIn(app, state.server);
  });
  after(async () => {
    await state.session?.close();
    state.driver?.stop();
    await state.server?.stop();
    state.bus?.stop();
    state.box?.cleanup();
  });
  return state;
}

// The web view's own picture, as WebDriver takes it (the X root window shows no web content).
async function shoot(session, name) {
  if (!shots) return;
  mkdirSync(shots, { recursive: true });
  const png = await session.driver.request('GET', `${session.path}/screenshot`);
  writeFileSync(join(shots, `${name}.png`), Buffer.from(png, 'base64'));
}

describe('the jobs and cases pages in the program', () => {
  const state = withSignedInProgram();

  // Clicks an element of the page after bringing it to the middle of the window: at the edges
  // the window's own title bar and the floating ask button lie over the page.
  async function press(selector) {
    await state.session.run(
      `document.querySelector(${JSON.stringify(selector)}).scrollIntoView({ block: 'center' });`,
    );
    await state.session.click(selector);
  }

  // Opens a section by its sidebar link and waits until the page shows `ready`.
  async function openFromSidebar(path, ready, what) {
    await state.session.click(`a.sidebar-link[href="${path}"]`);
    await state.session.waitFor(`return ${ready}`, 10000, what);
  }

  test('the jobs page opens from the sidebar, starts a sync and follows it to the end', async () => {
    const app = state.session;
    await openFromSidebar(
      '/jobs',
      'document.querySelectorAll(".jobs-launcher").length === 14 && document.querySelectorAll(".jobs-history .job-card").length > 0',
      'the launchers and the history',
    );
    assert.equal(await app.run('return document.querySelector("h1").textContent'), 'Операции');
    assert.match(
      await app.run('return document.querySelector(".jobs-stats").textContent'),
      /писем доступны поиску/,
    );
    await shoot(app, 'jobs');

    await press('.jobs-launcher[data-type="imap_sync"] button');
    await app.waitFor(
      'return document.querySelector(".jobs-launcher[data-type=\\"imap_sync\\"] button").disabled',
      5000,
      'the launcher to show the run',
    );
    // The sidebar and the page show the same run while it lasts.
    await app.waitFor(
      'return [...document.querySelectorAll(".sidebar-job")].some((card) => card.textContent.includes("Синхронизация почты"))',
      5000,
      'the run in the sidebar',
    );
    const finished = await app.waitFor(
      `const card = [...document.querySelectorAll(".jobs-history .job-card")]
         .find((item) => item.textContent.includes("Синхронизация почты"));
       return card && card.textContent.includes("Готово") && card.textContent;`,
      20000,
      'the sync to finish',
    );
    assert.match(finished, /Новых писем: 2/);
    const jobs = await state.server.request('GET', '/api/jobs?limit=50');
    assert.equal(jobs.filter((job) => job.type === 'imap_sync' && job.status === 'done').length, 2);
  });

  test('the cases page opens from the sidebar, pages the requests and switches a pair off', async () => {
    const app = state.session;
    await openFromSidebar(
      '/cases',
      'document.querySelectorAll(".cases-request").length === 100',
      'the first 100 requests',
    );
    const { incoming } = await state.server.request('GET', '/api/cases/stats');
    assert.ok(incoming > 100);
    await shoot(app, 'cases');
    await press('.cases-more');
    await app.waitFor(
      `return document.querySelectorAll(".cases-request").length === ${incoming} && !document.querySelector(".cases-more")`,
      10000,
      'every request',
    );

    await press('#cases-tab-examples');
    await app.waitFor('return document.querySelectorAll(".cases-pair").length > 0', 5000, 'pairs');
    const id = await app.run(
      'return document.querySelector(".cases-pair:not(.is-hidden)").dataset.id',
    );
    await press(`.cases-pair[data-id="${id}"] .cases-pair-switch`);
    await app.waitFor(
      `return document.querySelector('.cases-pair[data-id="${id}"]').classList.contains("is-hidden")`,
      5000,
      'the pair to dim',
    );
    const pairs = await state.server.request('GET', '/api/cases?limit=200');
    assert.equal(pairs.find((pair) => pair.source_email_id === id).hidden, true);
    await shoot(app, 'cases-examples');
  });
});
