// Joining the private network in the real program: an enrollment file chosen on the login
// page, the sample server reached through the bridge and the stand-in daemon's tunnel, and
// enrollment links and files handed to the running program from outside.
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import { createApp } from '../../sample-server/app.mjs';
import { isRunning, launchAgain, startSessionBus, testEnvironment } from './lib/desktop.mjs';
import { enrollmentCode, gateway, networkBuild, preauthPrefix } from './lib/network_build.mjs';
import { startNotificationDaemon } from './lib/notification_daemon.mjs';
import { programsAt } from './lib/programs.mjs';
import { Driver, waitFor } from './lib/webdriver.mjs';

const PROXY_PORT = 41641;
const BRIDGE_PORT = 8019;
const PEER_IP = '100.64.0.7';
const SERVER_NAME = 'home-box';
const DEVICE_NAME = 'Рабочий Мак';

// The page must not reach the server directly, yet nothing may leave this machine: the
// server listens on a port the web view refuses to fetch from (the Fetch standard's bad
// ports), so the direct health check fails at once while the bridge, which is native code,
// reaches the same port through the tunnel.
const REFUSED_PORTS = [10080, 6679, 6697, 4190, 3659];

function portIsFree(port) {
  return new Promise((resolve) => {
    const server = createServer();
    server.once('error', () => resolve(false));
    server.listen(port, '127.0.0.1', () => server.close(() => resolve(true)));
  });
}

// The sample server, recording the Host header of every request it answers.
async function startRecordingServer(key) {
  let port;
  for (const candidate of REFUSED_PORTS) {
    if (await portIsFree(candidate)) {
      port = candidate;
      break;
    }
  }
  assert.ok(port, `one of the ports ${REFUSED_PORTS.join(', ')} must be free`);
  const { server } = createApp({ key });
  const requests = [];
  server.on('request', (req, res) =>
    res.on('finish', () =>
      requests.push({
        host: req.headers.host,
        path: req.url.split('?')[0],
        status: res.statusCode,
      }),
    ),
  );
  await new Promise((resolve) => server.listen(port, '127.0.0.1', resolve));
  return {
    port,
    requests,
    close: () =>
      new Promise((done) => {
        server.closeAllConnections();
        server.close(done);
      }),
  };
}

function readJson(file) {
  return JSON.parse(readFileSync(file, 'utf8'));
}

// Every start of the stand-in client pair, in order: { program, args }.
function standinCalls(log) {
  return readFileSync(log, 'utf8')
    .trim()
    .split('\n')
    .map((line) => JSON.parse(line));
}

// The stand-in daemon the program started, found through the pid file beside its socket.
function daemonPid(clientNet) {
  try {
    return Number(readFileSync(join(clientNet, 'socket.pid'), 'utf8'));
  } catch {
    return 0;
  }
}

// A second launch hands its argument to the running program and ends at once.
function openFromOutside(env, what) {
  return Promise.race([
    launchAgain(env, [what]),
    new Promise((_, reject) =>
      setTimeout(() => reject(new Error(`the second launch with ${what} did not end`)), 10000),
    ),
  ]);
}

function explanation(device, others = []) {
  const text =
    `Код проверен. Это устройство — «${device}», сеть ${gateway}.\n\n` +
    'Этот Мак подключён к частной сети — ставить больше ничего не нужно. Адрес сервера и ключ доступа заполнены: нажмите «Войти».';
  return others.length
    ? `${text}\n\nОстальные коды в файле — для других устройств: ${others.join(', ')}.`
    : text;
}

describe('the private network in the real program', () => {
  const app = {};
  // A fresh build tree takes minutes.
  before(
    async () => {
      // A daemon of an earlier suite ends a moment after its home folder is removed.
      for (const port of [PROXY_PORT, BRIDGE_PORT]) {
        await waitFor(
          () => portIsFree(port),
          5000,
          `port ${port} to be free (a daemon or program left running?)`,
        );
      }
      const build = networkBuild();
      app.program = build.program;
      app.calls = join(build.resources, 'standin-calls.log');
      rmSync(app.calls, { force: true });
      // The first join times out while the device registers; the third status check sees it.
      writeFileSync(
        join(build.resources, 'standin-scenario.json'),
        JSON.stringify({
          up: { exit: 1, stderr: 'timeout waiting for the coordination server\n' },
          running_after_checks: 3,
          peers: {
            'nodekey:1f': {
              DNSName: `${SERVER_NAME}.${gateway}.`,
              HostName: SERVER_NAME,
              TailscaleIPs: [PEER_IP, 'fd7a:115c:a1e0::7'],
            },
          },
        }),
      );

      app.key = 'e2e-enrollment-key';
      app.server = await startRecordingServer(app.key);
      app.address = `http://${SERVER_NAME}:${app.server.port}`;
      app.bus = startSessionBus();
      app.notices = await startNotificationDaemon(app.bus);
      app.box = testEnvironment(app.bus);
      app.data = join(app.box.env.XDG_DATA_HOME, 'Morvessa');
      app.clientNet = join(app.data, 'client-net');
      app.driver = await Driver.start(app.box.env);
      app.session = await app.driver.newSession(app.program, ['--automation']);
    },
    { timeout: 900000 },
  );
  after(async () => {
    await app.session?.close();
    app.driver?.stop();
    for (const { pid } of app.program ? programsAt(app.program) : []) process.kill(pid, 'SIGTERM');
    const pid = app.clientNet ? daemonPid(app.clientNet) : 0;
    // Removing the home folder removes the daemon's socket, which ends it.
    app.box?.cleanup();
    if (pid) {
      await waitFor(() => !isRunning(pid), 5000, 'the network daemon to end').catch(() =>
        process.kill(pid, 'SIGKILL'),
      );
    }
    await app.notices?.stop();
    app.bus?.stop();
    await app.server?.close();
  });

  test('the daemon is started once, at start, from the resources folder', async () => {
    await waitFor(() => daemonPid(app.clientNet), 10000, 'the network daemon');
    const starts = standinCalls(app.calls).filter((call) => call.program === 'tailscaled');
    assert.deepEqual(starts, [
      {
        program: 'tailscaled',
        args: [
          '--tun=userspace-networking',
          '--no-logs-no-support',
          `--socket=${join(app.clientNet, 'socket')}`,
          `--state=${join(app.clientNet, 'state')}`,
          `--outbound-http-proxy-listen=127.0.0.1:${PROXY_PORT}`,
        ],
      },
    ]);
  });

  test(
    'an enrollment file chosen on the login page joins, fills the login, and reaches the server through the bridge',
    { timeout: 120000 },
    async () => {
      const { session } = app;
      await session.waitFor(
        'return !!document.querySelector(".enrollment-open")',
        20000,
        'the login page',
      );
      // The interface in Russian, whatever the machine's language.
      await session.run(
        'localStorage.setItem("morvessa_lang", "ru"); setTimeout(() => location.reload(), 0);',
      );
      await session.waitFor(
        'return document.querySelector(".enrollment-open")?.textContent === "Открыть файл подключения"',
        20000,
        'the login page in Russian',
      );

      const refused = await session.run(
        'return await fetch(args[0]).then(() => "answered", () => "refused")',
        `http://127.0.0.1:${app.server.port}/api/health`,
      );
      assert.equal(refused, 'refused', 'the web view does not fetch from the server directly');

      const file = join(app.box.home, 'office.morvessa');
      writeFileSync(
        file,
        [
          'Morvessa — подключение к частной сети',
          `server: ${app.address}`,
          `token: ${app.key}`,
          enrollmentCode({ client: 'e2e-client', device: 'mac' }),
          enrollmentCode({ device: 'server', hostname: SERVER_NAME }),
          '',
        ].join('\n'),
      );

      // Every step the shell announces, and every label the button shows as it changes (steps
      // that follow each other within one frame are never drawn).
      await session.run(`
      const button = document.querySelector('.enrollment-open');
      window.__steps = [];
      window.__labels = [];
      window.__MORVESSA__.listen('enroll-progress', (step) => window.__steps.push(step));
      new MutationObserver(() => {
        const label = button.textContent;
        if (window.__labels[window.__labels.length - 1] !== label) window.__labels.push(label);
      }).observe(button, { subtree: true, childList: true, characterData: true });`);
      await session.type('.enrollment input[type="text"]', DEVICE_NAME);
      const chooser = await session.element('.enrollment input[type="file"]');
      await app.driver.request('POST', `${session.path}/element/${chooser}/value`, { text: file });

      await session.waitFor(
        'return !document.querySelector(".enrollment-open")',
        30000,
        'the enrollment to end',
      );
      const { steps, labels } = await session.run(
        'return { steps: window.__steps, labels: window.__labels }',
      );
      assert.deepEqual(steps, [
        'Поднимаю частную сеть…',
        'Вхожу в сеть по коду…',
        'Проверяю, зарегистрировалось ли устройство…',
      ]);
      // The registration checks take seconds, so the last step is always drawn.
      assert.equal(labels[0], 'Подключаюсь к сети…');
      assert.equal(labels.at(-1), steps.at(-1));
      assert.deepEqual(
        labels.filter((label) => label !== labels[0] && !steps.includes(label)),
        [],
      );

      const shown = await session.run(`
      const block = document.querySelector('.enrollment');
      return {
        heading: block.querySelector('.enrollment-heading')?.textContent,
        next: block.querySelector('.enrollment-next')?.textContent,
        text: block.textContent,
        address: document.querySelector('input[type="url"]')?.value,
        key: document.querySelector('input[type="password"]').value,
      };`);
      assert.equal(shown.heading, `${DEVICE_NAME} · ${gateway}`);
      assert.equal(shown.next, explanation(DEVICE_NAME, [SERVER_NAME]));
      assert.ok(shown.text.endsWith('Адрес сервера и ключ доступа заполнены.'), shown.text);
      assert.equal(shown.address, app.address);
      assert.equal(shown.key, app.key);

      const up = standinCalls(app.calls).find(
        (call) => call.program === 'tailscale' && call.args[1] === 'up',
      );
      // The key reaches the client through a private file, never its command line.
      const keyFile = join(app.clientNet, 'up-authkey');
      assert.deepEqual(up.args.slice(1), [
        'up',
        `--login-server=https://${gateway}`,
        `--authkey=file:${keyFile}`,
        `--hostname=${DEVICE_NAME}`,
        '--accept-dns=true',
        '--timeout=60s',
      ]);
      assert.equal(readJson(join(app.clientNet, 'state')).authkey, `${preauthPrefix}e2e`);
      assert.equal(existsSync(keyFile), false);
      const remembered = readJson(join(app.data, 'network.json'));
      assert.match(remembered.connected_at, /^\d+$/);
      assert.deepEqual(remembered, {
        client: 'e2e-client',
        connected_at: remembered.connected_at,
        hostname: DEVICE_NAME,
        login_server: `https://${gateway}`,
        server_host: SERVER_NAME,
        server_url: app.address,
      });
      assert.equal(readFileSync(join(app.clientNet, 'joined'), 'utf8'), '1');

      // The direct address is refused by the web view, so the page checks the server through
      // the bridge and switches to it the moment that answer is in: once the page holds the
      // whole answer, signing in goes through the bridge.
      await session.waitFor(
        `return performance.getEntriesByType('resource').some((entry) =>
           entry.name.startsWith('http://127.0.0.1:${BRIDGE_PORT}/api/health'))`,
        15000,
        'a health check through the bridge',
      );
      await session.click('.login-submit');
      await session.waitFor(
        'return location.pathname === "/" && !document.querySelector(".login")',
        15000,
        'the signed-in page',
      );
      const signIn = app.server.requests.find((r) => r.path === '/api/auth/login');
      assert.ok(signIn && signIn.status < 300, JSON.stringify(signIn));
      assert.deepEqual(
        [...new Set(app.server.requests.map((r) => r.host))],
        [`127.0.0.1:${BRIDGE_PORT}`],
      );

      const daemons = standinCalls(app.calls).filter((call) => call.program === 'tailscaled');
      assert.equal(daemons.length, 1, 'the running daemon was reused');
    },
  );

  test(
    'enrollment links and files opened from outside are remembered and answered by a notification',
    { timeout: 120000 },
    async () => {
      const folder = join(app.box.home, 'Загрузки', 'Сеть офиса');
      mkdirSync(folder, { recursive: true });
      const file = join(folder, 'новый сервер.morvessa');
      writeFileSync(
        file,
        `server: http://office-box:9000\n${enrollmentCode({ device: 'server', hostname: 'office-box' })}\n`,
      );
      // A payload with the signature of another payload.
      const [payload] = enrollmentCode({ device: 'server', hostname: 'evil' }).split('.');
      const forged = `${payload}.${enrollmentCode({ device: 'server', hostname: 'lab-box' }).split('.')[1]}`;
      // Without a typed name the device is named after the machine, in lower case and dashes.
      const accepted = (text) => {
        const name = /«([^»]*)»/.exec(text)?.[1] ?? '';
        return /^[a-z0-9]([a-z0-9-]*[a-z0-9])?$/.test(name) && text === explanation(name);
      };

      const cases = [
        {
          opened: enrollmentCode({
            device: 'server',
            hostname: 'lab-box',
            expires: '2001-01-01T00:00:00',
          }),
          title: 'Подключение не выполнено',
          body: (text) => text === 'Срок кода истёк — запросите новый',
          saved: app.address,
        },
        {
          opened: enrollmentCode({ device: 'server', hostname: 'lab-box' }),
          title: 'Устройство опознано',
          body: accepted,
          saved: 'http://lab-box:8000',
        },
        {
          opened: forged,
          title: 'Подключение не выполнено',
          body: (text) => text === 'Код не от Morvessa',
          saved: 'http://lab-box:8000',
        },
        {
          opened: file,
          title: 'Устройство опознано',
          body: accepted,
          saved: 'http://office-box:9000',
        },
        { opened: `${file}.missing`, title: null, saved: 'http://office-box:9000' },
      ];
      // Signed in, the page and the worker post notices of their own meanwhile.
      const enrollmentNotices = async () =>
        (await app.notices.notices()).filter((notice) =>
          ['Устройство опознано', 'Подключение не выполнено'].includes(notice.title),
        );
      let previous = (await enrollmentNotices()).length;
      for (const { opened, title, body, saved } of cases) {
        assert.equal(await openFromOutside(app.box.env, opened), 0, opened);
        if (title) {
          const notice = await waitFor(
            async () => (await enrollmentNotices())[previous],
            10000,
            `the notice for ${opened}`,
          );
          assert.equal(notice.title, title, opened);
          assert.ok(body(notice.body), `${opened}: ${notice.body}`);
          // One notice for every enrollment: each replaces the one before.
          if (previous > 0) assert.equal(notice.replaces, (await enrollmentNotices())[0].id);
          previous += 1;
        } else {
          await new Promise((resolve) => setTimeout(resolve, 1500));
          assert.equal((await enrollmentNotices()).length, previous, `no notice for ${opened}`);
        }
        assert.deepEqual(
          await app.session.invoke('saved_server', {}),
          { ok: true, value: saved },
          opened,
        );
      }
    },
  );
});
