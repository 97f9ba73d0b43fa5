// The window shows only the embedded page: foreign addresses never load in it, links go to
// the desktop's default application, and only the page itself reaches native commands.
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { execFileSync, spawn } from 'node:child_process';
import { createServer } from 'node:http';
import { dirname, join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { program, startSessionBus, testEnvironment } from './lib/desktop.mjs';
import { Driver, waitFor } from './lib/webdriver.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const recorder = join(here, '..', 'standins', 'open-recorder');

// Drags `uri` from a window of another program at the screen's top-left corner onto the
// program's window at (x, y), the way a link from a browser or a file from a file manager
// is dropped.
async function dropOnWindow(env, uri, x, y) {
  const source = spawn('/usr/bin/python3', [join(here, 'lib', 'drag_source.py'), 'Source', uri], {
    env,
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  try {
    await new Promise((resolve, reject) => {
      source.stdout.once('data', resolve);
      source.once('exit', () => reject(new Error('the drag source ended')));
    });
    const steps = [];
    for (let i = 1; i <= 10; i += 1) {
      steps.push('mousemove', String(80 + ((x - 80) * i) / 10), String(60 + ((y - 60) * i) / 10));
      steps.push('sleep', '0.05');
    }
    execFileSync('xdotool', [
      'mousemove',
      '80',
      '60',
      'sleep',
      '0.2',
      'mousedown',
      '1',
      'sleep',
      '0.1',
      ...steps,
      'sleep',
      '0.3',
      'mouseup',
      '1',
    ]);
    await new Promise((r) => setTimeout(r, 500));
  } finally {
    source.kill();
  }
}

// A web site that records every request; a page that loaded from it would say so.
function foreignSite() {
  const requests = [];
  const server = createServer((request, response) => {
    requests.push(request.url);
    response.setHeader('Content-Type', 'text/html');
    response.end('<title>foreign</title><p>foreign page</p>');
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () =>
      resolve({
        url: `http://127.0.0.1:${server.address().port}`,
        requests,
        close: () => new Promise((r) => server.close(r)),
      }),
    );
  });
}

// Makes the recorder the default application for web and mail links in `home`.
function recordLinks(home) {
  mkdirSync(join(home, '.local', 'share', 'applications'), { recursive: true });
  writeFileSync(
    join(home, '.local', 'share', 'applications', 'morvessa-links.desktop'),
    `[Desktop Entry]\nType=Application\nName=Links\nExec=${recorder} %u\n` +
      'MimeType=x-scheme-handler/http;x-scheme-handler/https;x-scheme-handler/mailto;\n',
  );
  mkdirSync(join(home, '.config'), { recursive: true });
  writeFileSync(
    join(home, '.config', 'mimeapps.list'),
    '[Default Applications]\n' +
      ['http', 'https', 'mailto']
        .map((s) => `x-scheme-handler/${s}=morvessa-links.desktop`)
        .join('\n') +
      '\n',
  );
}

describe('the page origin', () => {
  const state = {};
  before(async () => {
    state.site = await foreignSite();
    state.bus = startSessionBus();
    state.box = testEnvironment(state.bus);
    recordLinks(state.box.home);
    state.log = join(state.box.home, 'opened.log');
    writeFileSync(state.log, '');
    state.box.env.OPEN_STANDIN_LOG = state.log;
    state.driver = await Driver.start(state.box.env);
    state.session = await state.driver.newSession(program, ['--automation']);
  });
  after(async () => {
    await state.session?.close();
    state.driver?.stop();
    state.bus?.stop();
    state.box?.cleanup();
    await state.site?.close();
  });

  const opened = () => readFileSync(state.log, 'utf8');
  const stillOnPage = async () => {
    await new Promise((r) => setTimeout(r, 700));
    assert.match(await state.session.url(), /^app:\/\/localhost\//);
    assert.equal(await state.session.run('return typeof window.__MORVESSA__.invoke'), 'function');
  };

  test('script navigations of the window to another site are refused', async () => {
    for (const how of [
      'location.assign(url)',
      'window.open(url, "_self")',
      'location.href = "file:///etc/passwd"',
    ]) {
      const url = `${state.site.url}/${how.split('(')[0]}`;
      await state.session.run(`const url = args[0]; ${how}; return null;`, url);
      await stillOnPage();
    }
    assert.deepEqual(state.site.requests, []);
    assert.equal(opened(), '');
  });

  test('clicked links and new windows open in the default application', async () => {
    await state.session.run(
      `for (const [id, href, target] of args[0]) {
         const a = document.createElement('a');
         a.id = id; a.href = href; a.textContent = id;
         if (target) a.target = target;
         a.style.cssText = 'position:fixed;left:300px;z-index:99999;display:block;padding:4px;background:#fff';
         a.style.top = 200 + 40 * document.querySelectorAll('a[id^=link-]').length + 'px';
         document.body.append(a);
       }
       return null;`,
      [
        ['link-self', `${state.site.url}/clicked`, ''],
        ['link-blank', `${state.site.url}/blank`, '_blank'],
        ['link-mail', 'mailto:someone@example.org?subject=hi', ''],
      ],
    );
    await state.session.click('#link-self');
    await stillOnPage();
    await state.session.click('#link-blank');
    await state.session.click('#link-mail');
    await waitFor(() => opened().split('\n').length > 3, 10000, 'the default application');
    assert.deepEqual(opened().trim().split('\n').sort(), [
      `[${state.site.url}/blank]`,
      `[${state.site.url}/clicked]`,
      '[mailto:someone@example.org?subject=hi]',
    ]);
    await stillOnPage();
    assert.deepEqual(state.site.requests, []);
  });

  test("a letter's link opens outside and its pictures from the internet stay unloaded", async () => {
    // The frame the mail reader shows a letter in, with the policy it writes into it.
    await state.session.run(
      `const frame = document.createElement('iframe');
       frame.id = 'letter';
       frame.setAttribute('sandbox', 'allow-same-origin allow-popups allow-popups-to-escape-sandbox');
       frame.style.cssText = 'position:fixed;left:300px;top:400px;width:400px;height:200px;z-index:99999;background:#fff';
       frame.srcdoc = '<meta http-equiv="Content-Security-Policy" content="default-src \\'none\\'; img-src data: blob:">' +
         '<meta name="referrer" content="no-referrer"><base target="_blank">' +
         '<p><a id="offer" href="' + args[0] + '/offer">offer</a></p><img src="' + args[0] + '/pixel.gif">';
       document.body.append(frame);
       await new Promise((r) => frame.addEventListener('load', r, { once: true }));
       return null;`,
      state.site.url,
    );
    await state.session.frame('#letter');
    await state.session.click('#offer');
    await state.session.frame();
    await waitFor(() => opened().includes('/offer'), 10000, 'the default application');
    assert.ok(opened().includes(`[${state.site.url}/offer]`), opened());
    await stillOnPage();
    assert.deepEqual(state.site.requests, []);
  });

  test('a dropped link opens in the default application, a dropped file goes nowhere', async () => {
    await dropOnWindow(state.box.env, `${state.site.url}/dropped`, 700, 500);
    await waitFor(() => opened().includes('/dropped'), 10000, 'the default application');
    await stillOnPage();
    await dropOnWindow(state.box.env, 'file:///etc/hostname', 700, 500);
    await stillOnPage();
    assert.ok(!opened().includes('file:'), opened());

    // A drop the page takes itself reaches the page and opens nothing.
    await state.session.run(`
      const zone = document.createElement('div');
      zone.style.cssText = 'position:fixed;left:900px;top:250px;width:300px;height:200px;z-index:99999;background:#eef';
      zone.addEventListener('dragover', (event) => event.preventDefault());
      zone.addEventListener('drop', (event) => {
        event.preventDefault();
        window.droppedHere = event.dataTransfer.getData('text/uri-list').trim();
      });
      document.body.append(zone);
      return null;`);
    const before = opened();
    await dropOnWindow(state.box.env, `${state.site.url}/taken`, 1050, 350);
    assert.equal(
      await state.session.waitFor('return window.droppedHere', 5000, 'the page drop'),
      `${state.site.url}/taken`,
    );
    await stillOnPage();
    assert.equal(opened(), before);
    assert.deepEqual(state.site.requests, []);
  });

  test('a frame inside the page cannot reach native commands', async () => {
    // A frame of the page's own origin and a sandboxed one of its own opaque origin both try
    // the raw message channel the bridge script uses.
    const answers = await state.session.run(`
      const attempt = (sandbox) => new Promise((resolve) => {
        const frame = document.createElement('iframe');
        if (sandbox) frame.setAttribute('sandbox', 'allow-scripts');
        const onMessage = (event) => {
          if (event.source !== frame.contentWindow) return;
          window.removeEventListener('message', onMessage);
          frame.remove();
          resolve(event.data);
        };
        window.addEventListener('message', onMessage);
        frame.srcdoc = '<script>' +
          'const send = (v) => parent.postMessage(v, "*");' +
          'try { window.webkit.messageHandlers.morvessa_invoke' +
          '.postMessage({ name: "unregister_push", args: {}, bytes: false })' +
          '.then((v) => send("answered " + JSON.stringify(v)), (e) => send("refused " + (e.message || e)));' +
          '} catch (e) { send("no channel " + e.message); }' +
          '</scr' + 'ipt>';
        document.body.append(frame);
        setTimeout(() => resolve('no answer'), 5000);
      });
      return [await attempt(false), await attempt(true)];
    `);
    for (const answer of answers) assert.match(answer, /^(refused|no channel)/, answer);
    assert.deepEqual(await state.session.invoke('unregister_push', {}), {
      ok: true,
      value: null,
    });
  });
});
