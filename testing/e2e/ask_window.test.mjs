// The ask window in the real program: a question typed over the summary page is answered
// by a stream that the WebKit view shows growing, status first, and closing the window
// while an answer streams gives the answer up.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { program, startSessionBus, testEnvironment } from './lib/desktop.mjs';
import { startSampleServer } from './lib/sample_server.mjs';
import { signIn } from './lib/sign_in.mjs';
import { Driver } from './lib/webdriver.mjs';

// A page script: the text of the last answer in the ask window, its status and whether it
// still streams.
const lastAnswer = `
  const answers = document.querySelectorAll('.ask-window .message.is-assistant');
  const answer = answers[answers.length - 1];
  if (!answer) return null;
  return {
    text: answer.querySelector('.answer-text')?.textContent ?? '',
    status: answer.querySelector('.message-status')?.textContent ?? null,
    streaming: answer.hasAttribute('data-streaming'),
    error: answer.querySelector('[role=alert]')?.textContent ?? null,
  };`;

// A page script: types the question into the ask window's box and sends it with Enter.
const ask = (question) => `
  const box = document.querySelector('.ask-window .composer-input');
  if (!box) return false;
  const set = Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value').set;
  set.call(box, ${JSON.stringify(question)});
  box.dispatchEvent(new Event('input', { bubbles: true }));
  box.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }));
  return true;`;

describe('the ask window in the desktop program', () => {
  const state = {};
  before(async () => {
    state.bus = startSessionBus();
    state.server = await startSampleServer();
    state.box = testEnvironment(state.bus);
    state.driver = await Driver.start(state.box.env);
    state.session = await state.driver.newSession(program, ['--automation']);
    await signIn(state.session, state.server);
  });
  after(async () => {
    await state.session?.close();
    state.driver?.stop();
    await state.server?.stop();
    state.bus?.stop();
    state.box?.cleanup();
  });

  const openAskWindow = async () => {
    await state.session.click('.ask-button');
    await state.session.waitFor(
      'return document.querySelector(".ask-window .model-select") !== null',
      15000,
      'the ask window with its session',
    );
  };

  test('a question gets a streamed answer: status, then text growing to its end', async () => {
    const page = state.session;
    await openAskWindow();
    // The words arrive slowly enough to be seen on the way.
    await state.server.request('POST', '/api/_test/chat/script', {
      interval_ms: 120,
      events: [
        { status: 'Смотрю календарь…' },
        ...[
          'Сегодня ',
          'в календаре ',
          '**три встречи**: ',
          'планёрка, ',
          'совещание ',
          'и консультация.',
        ].map((delta) => ({ delta })),
      ],
    });
    assert.equal(await page.run(ask('Что у меня сегодня?')), true);

    const seen = [];
    const deadline = Date.now() + 15000;
    let answer = null;
    while (Date.now() < deadline) {
      answer = await page.run(lastAnswer);
      if (answer) seen.push(answer);
      if (answer && !answer.streaming) break;
      await new Promise((resolve) => setTimeout(resolve, 40));
    }
    assert.ok(answer && !answer.streaming, JSON.stringify(seen.at(-1)));
    assert.equal(
      answer.text,
      'Сегодня в календаре три встречи: планёрка, совещание и консультация.',
    );
    assert.equal(answer.error, null);
    assert.ok(
      seen.some((a) => a.status === 'Смотрю календарь…' && a.text === ''),
      'status first',
    );
    const partial = seen.filter(
      (a) => a.streaming && a.text !== '' && a.text.length < answer.text.length,
    );
    assert.ok(
      partial.length >= 2,
      `the answer grew in steps: ${JSON.stringify(seen.map((a) => [a.text, a.status, a.streaming]))}`,
    );
    assert.ok(
      partial.every((a) => a.status === null),
      'no status once text arrived',
    );
    assert.equal(
      await page.run(
        'return document.querySelector(".ask-window .answer-text strong")?.textContent',
      ),
      'три встречи',
    );
    const { received } = await state.server.request('GET', '/api/_test/chat');
    assert.equal(received.at(-1).content, 'Что у меня сегодня?');
  });

  test('the real answer draws a table, and closing mid-answer drops the answer', async () => {
    const page = state.session;
    assert.equal(await page.run(ask('Что у меня сегодня?')), true);
    await page.waitFor(
      'return document.querySelector(".ask-window .message.is-assistant:last-child table") !== null',
      15000,
      'the calendar table',
    );
    await page.waitFor(
      `const a = (() => { ${lastAnswer} })(); return a && !a.streaming;`,
      15000,
      'the end',
    );

    await state.server.request('POST', '/api/_test/chat/script', {
      interval_ms: 50,
      hang: true,
      events: [{ delta: 'Начинаю' }],
    });
    assert.equal(await page.run(ask('Долгий вопрос')), true);
    await page.waitFor(
      `const a = (() => { ${lastAnswer} })(); return a?.text === 'Начинаю';`,
      15000,
      'the start',
    );
    await page.click('.ask-window .ask-head button');
    await page.waitFor('return document.querySelector(".ask-window") === null', 5000, 'closed');
    // WebKit's network process keeps the connection open after the page gives the request
    // up, so the server cannot tell; the page can: the next window starts a conversation of
    // its own and nothing of the dropped answer arrives in it.
    await page.waitFor('return document.querySelector(".ask-button") !== null', 5000, 'the button');
    await openAskWindow();
    assert.equal(await page.run(lastAnswer), null);
    assert.equal(
      await page.run('return document.querySelector(".ask-window .thread-empty") !== null'),
      true,
    );
  });
});
