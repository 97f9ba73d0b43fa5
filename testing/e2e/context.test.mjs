// The context page in the real program: signed in against the sample server, opened from the
// sidebar, with a corpus document and the training history loaded from the server.
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { after, before, describe, test } from 'node:test';

import { startServer } from '../../sample-server/app.mjs';
import { program, startSessionBus, testEnvironment } from './lib/desktop.mjs';
import { Driver } from './lib/webdriver.mjs';
import { signIn } from './lib/sign_in.mjs';

describe('the context page', () => {
  const app = {};
  before(async () => {
    app.server = await startServer({ port: 0, key: 'e2e-context-key-0123456789' });
    app.bus = startSessionBus();
    app.box = testEnvironment(app.bus);
    app.driver = await Driver.start(app.box.env);
    app.session = await app.driver.newSession(program, ['--automation']);
  });
  after(async () => {
    await app.session?.close();
    app.driver?.stop();
    app.bus?.stop();
    app.box?.cleanup();
    await app.server?.close();
  });

  test('opens from the sidebar with its sections, a corpus document and the training runs', async () => {
    const { session, server } = app;
    await signIn(session, server);

    await session.click('aside a[href="/context"]');
    await session.waitFor(
      'return document.querySelector(".ctx-page .ctx-guide") !== null',
      10000,
      'the context page',
    );
    const sections = await session.waitFor(
      `const ids = [...document.querySelectorAll(".ctx-section")].map((s) => s.id);
       return ids.length === 4 && ids;`,
      10000,
      'the four sections',
    );
    assert.deepEqual(sections, [
      'context-basics',
      'context-writing',
      'context-correspondence',
      'context-training',
    ]);

    await session.waitFor(
      'return document.querySelectorAll(".ctx-rows .ctx-row").length === 20',
      10000,
      'the first page of the eligible queue',
    );
    await session.click('.ctx-rows .ctx-row');
    const document = await session.waitFor(
      `const article = document.querySelector("article.ctx-document");
       return article?.querySelector(".markdown table") && article.querySelector("h3").textContent;`,
      10000,
      'the open document with its observations as Markdown',
    );
    assert.ok(document.length > 0);

    const runs = await session.waitFor(
      `const select = document.querySelector(".ctx-run-history select");
       return select && document.querySelector(".ctx-run") && select.options.length;`,
      15000,
      'the training history',
    );
    assert.equal(runs, 2);

    if (process.env.MORVESSA_SCREENSHOT) {
      const shot = await app.driver.request('GET', `${session.path}/screenshot`);
      writeFileSync(process.env.MORVESSA_SCREENSHOT, Buffer.from(shot, 'base64'));
    }
  });
});
