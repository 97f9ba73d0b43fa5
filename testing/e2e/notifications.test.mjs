// Notifications, the background worker and the Today widget in the real program, against
// python3-dbusmock's notification daemon and the sample server.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { randomUUID } from 'node:crypto';
import { copyFileSync, existsSync, readFileSync, readdirSync, statSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import {
  isRunning,
  program,
  screenshot,
  startSessionBus,
  testEnvironment,
  visibleWindows,
  visibleWindowsTitled,
  windowProcess,
} from './lib/desktop.mjs';
import { startNotificationDaemon } from './lib/notification_daemon.mjs';
import { startSampleServer } from './lib/sample_server.mjs';
import { Driver, waitFor } from './lib/webdriver.mjs';

const NOT_AUTHORIZED = 'Уведомления не разрешены или система не ответила';
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function withProgram(args, { daemon = false, server = false } = {}) {
  const state = {};
  before(async () => {
    state.bus = startSessionBus();
    if (daemon) state.daemon = await startNotificationDaemon(state.bus);
    if (server) state.server = await startSampleServer();
    state.box = testEnvironment(state.bus);
    state.driver = await Driver.start(state.box.env);
    state.session = await state.driver.newSession(program, ['--automation', ...args]);
  });
  after(async () => {
    state.widget?.kill();
    await state.session?.close();
    state.driver?.stop();
    await state.daemon?.stop();
    await state.server?.stop();
    state.bus?.stop();
    state.box?.cleanup();
  });
  return state;
}

const noticeTitled = (app, title) =>
  waitFor(
    async () => (await app.daemon.notices()).find((notice) => notice.title === title),
    20000,
    `the notice "${title}"`,
  );

function dataFile(app, ...parts) {
  return join(app.box.env.XDG_DATA_HOME, ...parts);
}

const snapshotFile = (app) => dataFile(app, 'K4PZ7V2M9X.com.morvessa.app', 'companion.json');

// The identifiers the program still has to deliver.
function pendingIdentifiers(app) {
  try {
    return JSON.parse(
      readFileSync(dataFile(app, 'Morvessa', 'pending-notifications.json'), 'utf8'),
    ).requests.map((request) => request.identifier);
  } catch {
    return [];
  }
}

function filesUnder(dir) {
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const path = join(dir, entry.name);
    return entry.isDirectory() ? filesUnder(path) : entry.isFile() ? [path] : [];
  });
}

describe('the notification commands', () => {
  const app = withProgram([]);

  test('answer without a notification server, and find one that starts later', async () => {
    assert.deepEqual(await app.session.invoke('notification_permission', {}), {
      ok: true,
      value: false,
    });
    assert.deepEqual(await app.session.invoke('request_notification_permission', {}), {
      ok: false,
      error: NOT_AUTHORIZED,
      type: 'string',
    });

    app.daemon = await startNotificationDaemon(app.bus);
    assert.deepEqual(await app.session.invoke('notification_permission', {}), {
      ok: true,
      value: true,
    });
    assert.deepEqual(await app.session.invoke('request_notification_permission', {}), {
      ok: true,
      value: 'granted',
    });
  });

  test('show_system_notification reaches the daemon; the same id within a second replaces the first', async () => {
    const answers = await app.session.run(`
      const invoke = window.__MORVESSA__.invoke;
      return [
        await invoke('show_system_notification', { id: '17', title: 'Черновик', body: 'будет заменён' }),
        await invoke('show_system_notification', { id: '17', title: 'Проверка связи', body: 'Строка 1\\nСтрока <2> & 3' }),
        await invoke('show_system_notification', { id: '18', title: 'Другая метка', body: '' }),
      ];`);
    assert.deepEqual(answers, [null, null, null]);

    await noticeTitled(app, 'Проверка связи');
    await noticeTitled(app, 'Другая метка');
    // The replaced request never goes out, not even late.
    await sleep(1500);
    const notices = await app.daemon.notices();
    assert.deepEqual(
      notices
        .map(({ title, body }) => ({ title, body }))
        .sort((a, b) => a.title.localeCompare(b.title)),
      [
        { title: 'Другая метка', body: '' },
        { title: 'Проверка связи', body: 'Строка 1\nСтрока <2> & 3' },
      ],
    );
    for (const notice of notices) {
      assert.equal(notice.app, 'Morvessa');
      assert.deepEqual(notice.actions, ['default', 'Открыть']);
      assert.match(notice.icon, /\/resources\/morvessa\.png$/);
    }
  });

  test('after the notification server restarts, an identifier shown before replaces nothing of the new one', async () => {
    await app.daemon.stop();
    app.daemon = await startNotificationDaemon(app.bus);
    const show = (id, title) =>
      app.session.invoke('show_system_notification', { id, title, body: '' });

    assert.deepEqual(await show('30', 'Новый сервер'), { ok: true, value: null });
    await noticeTitled(app, 'Новый сервер');
    // "17" went to the previous server, whose ids mean nothing to this one.
    assert.deepEqual(await show('17', 'Снова семнадцать'), { ok: true, value: null });
    await noticeTitled(app, 'Снова семнадцать');
    assert.deepEqual(
      (await app.daemon.notices()).map(({ title, replaces }) => ({ title, replaces })),
      [
        { title: 'Новый сервер', replaces: 0 },
        { title: 'Снова семнадцать', replaces: 0 },
      ],
    );
  });
});

describe('the background worker, with the window hidden', () => {
  const app = withProgram(['--background'], { daemon: true, server: true });
  const account = { scope: '0e2e0001', clientId: randomUUID() };
  const letter = {
    from_addr: 'anna.petrova@example.org',
    from_name: 'Анна Петрова',
    subject: 'Расписание на завтра',
    body_text: 'Первым уроком будет классный час, кабинет 210. Не забудьте дневники.',
  };
  // No name and no subject: the server names the sender by address.
  const unnamed = {
    from_addr: 'noreply@uslugi.example.org',
    subject: '',
    body_text: 'Ваше заявление принято к рассмотрению.',
  };

  test('posts a notice for each new letter and acknowledges them to the server', async () => {
    // The server tells a device only about letters that arrive after it first asked.
    assert.deepEqual((await app.server.pendingMail(account.clientId)).ids, []);
    const ids = [(await app.server.deliver(letter)).id, (await app.server.deliver(unnamed)).id];
    const { messages } = await app.server.pendingMail(account.clientId);
    assert.deepEqual(
      messages.map((message) => message.id),
      ids,
    );

    // A task that falls due a little later, to be delivered at its moment.
    const due = Math.ceil(Date.now() / 1000) + 8;
    const task = await app.server.request('POST', '/api/tasks', {
      title: 'Сдать журнал в учебную часть',
      due_at: new Date(due * 1000).toISOString(),
    });
    app.task = { ...task, due };

    const config = { base: app.server.url, token: app.server.key, ...account };
    assert.deepEqual(await app.session.invoke('configure_background_notifications', { config }), {
      ok: true,
      value: null,
    });

    // Each notice waits a second before it goes out, under its identifier.
    const identifiers = ids.map((id) => `morvessa:${account.scope}:mail:${id}`);
    const waiting = new Set();
    await waitFor(
      () => {
        for (const identifier of pendingIdentifiers(app)) waiting.add(identifier);
        return identifiers.every((identifier) => waiting.has(identifier));
      },
      10000,
      'the mail notices to be scheduled',
    );

    const first = await noticeTitled(app, letter.from_name);
    assert.equal(first.body, `${letter.subject}\n${messages[0].preview}`);
    assert.equal(first.app, 'Morvessa');
    const second = await noticeTitled(app, unnamed.from_addr);
    assert.equal(second.body, `Без темы\n${messages[1].preview}`);
    assert.equal(visibleWindows().length, 0);
    await waitFor(
      async () => (await app.server.pendingMail(account.clientId)).ids.length === 0,
      10000,
      'the acknowledgement',
    );
    app.mailNotice = first;

    const marks = JSON.parse(
      readFileSync(
        dataFile(app, 'com.morvessa.app', `notification-marks-${account.scope}.json`),
        'utf8',
      ),
    );
    assert.deepEqual(Object.keys(marks), ['mail_ack', 'seen']);
    assert.deepEqual(marks.mail_ack, []);
  });

  test('schedules the agenda ahead under the scope and never writes the key to disk', async () => {
    const prefix = `morvessa:${account.scope}:`;
    const scheduled = await waitFor(
      () =>
        pendingIdentifiers(app).filter((identifier) => identifier.startsWith(prefix)).length > 0 &&
        pendingIdentifiers(app),
      10000,
      'scheduled agenda notices',
    );
    for (const identifier of scheduled)
      assert.match(identifier, /^morvessa:0e2e0001:(meeting|task|reminder):/);
    assert.ok(scheduled.some((identifier) => identifier.startsWith(`${prefix}meeting:`)));

    for (const file of filesUnder(app.box.home)) {
      if (statSync(file).size < 64 * 1024 * 1024)
        assert.ok(!readFileSync(file).includes(app.server.key), file);
    }
  });

  test('delivers a scheduled notice when its moment comes', async () => {
    const identifier = `morvessa:${account.scope}:task:task:${app.task.id}:${app.task.due}`;
    assert.ok(pendingIdentifiers(app).includes(identifier), identifier);
    const notice = await noticeTitled(app, 'Задача просрочена');
    assert.equal(notice.body, app.task.title);
    assert.ok(notice.time >= app.task.due, `shown at ${notice.time}, due at ${app.task.due}`);
    assert.ok(!pendingIdentifiers(app).includes(identifier));
  });

  test('keeps the widget snapshot, and the widget program shows what it is sent', async () => {
    const written = await waitFor(
      () => existsSync(snapshotFile(app)) && readFileSync(snapshotFile(app), 'utf8'),
      10000,
      'companion.json',
    );
    const snapshot = JSON.parse(written);
    assert.deepEqual(Object.keys(snapshot), [
      'meeting',
      'meetingAt',
      'tasks',
      'unread',
      'updatedAt',
    ]);
    const dashboard = await app.server.request('GET', '/api/dashboard');
    assert.equal(snapshot.unread, dashboard.mail.unread);
    // The test's own task has fallen due since the snapshot was taken.
    assert.equal(snapshot.tasks, dashboard.urgent.filter((task) => task.id !== app.task.id).length);

    app.widget = spawn(join(dirname(program), 'plugins', 'MorvessaTodayWidget'), [], {
      env: { ...app.box.env, LANGUAGE: 'ru' },
      stdio: 'ignore',
    });
    const [card] = await waitFor(
      () => visibleWindowsTitled('Сводка дня').length === 1 && visibleWindowsTitled('Сводка дня'),
      10000,
      'the widget',
    );
    await sleep(300);
    const before = join(app.box.home, 'widget-before.png');
    screenshot(before, card);

    const now = Date.now() / 1000;
    const page = JSON.stringify({
      updatedAt: now - 240.5,
      unread: 12,
      tasks: 3,
      meeting: 'Педсовет: итоги полугодия и план на третью четверть',
      meetingAt: Math.floor(now / 60) * 60 + 7200,
    });
    assert.deepEqual(await app.session.invoke('update_companion_snapshot', { snapshot: page }), {
      ok: true,
      value: null,
    });
    await waitFor(
      () => readFileSync(snapshotFile(app), 'utf8') === page,
      5000,
      'the page snapshot in the file',
    );

    // The widget reads the file again when the program says so, within a second.
    const after = join(app.box.home, 'widget-after.png');
    await waitFor(
      () => {
        screenshot(after, card);
        return !readFileSync(after).equals(readFileSync(before));
      },
      1500,
      'the widget to show the new snapshot',
    );
    screenshot(join(app.box.home, 'screen.png'));

    assert.deepEqual(
      await app.session.invoke('update_companion_snapshot', { snapshot: '{"unread":1}\u0000' }),
      {
        ok: false,
        error: 'Invalid companion snapshot',
        type: 'string',
      },
    );
    await sleep(300);
    assert.equal(readFileSync(snapshotFile(app), 'utf8'), page);

    // Without a snapshot the card asks for the program again.
    assert.deepEqual(await app.session.invoke('update_companion_snapshot', { snapshot: null }), {
      ok: true,
      value: null,
    });
    await waitFor(() => !existsSync(snapshotFile(app)), 5000, 'the snapshot to go');
    const empty = join(app.box.home, 'widget-empty.png');
    await waitFor(
      () => {
        screenshot(empty, card);
        return !readFileSync(empty).equals(readFileSync(after));
      },
      1500,
      'the widget to show that it has nothing',
    );

    if (process.env.MORVESSA_E2E_SCREENSHOTS) {
      for (const name of [
        'widget-before.png',
        'widget-after.png',
        'widget-empty.png',
        'screen.png',
      ])
        copyFileSync(join(app.box.home, name), join(process.env.MORVESSA_E2E_SCREENSHOTS, name));
    }
    // Something for the sign-out to remove.
    assert.deepEqual(await app.session.invoke('update_companion_snapshot', { snapshot: page }), {
      ok: true,
      value: null,
    });
    await waitFor(() => existsSync(snapshotFile(app)), 5000, 'the snapshot');
  });

  test('a click on the notice shows the window; another action does not', async () => {
    assert.equal(visibleWindows().length, 0);
    await app.daemon.invokeAction(app.mailNotice.id, 'snooze');
    await sleep(700);
    assert.equal(visibleWindows().length, 0);

    await app.daemon.invokeAction(app.mailNotice.id);
    await waitFor(() => visibleWindows().length === 1, 5000, 'the window to show');
    await app.session.waitFor(
      'return document.visibilityState === "visible"',
      5000,
      'a visible page',
    );
  });

  test('signing the worker out withdraws its pending notices and removes the snapshot', async () => {
    const prefix = `morvessa:${account.scope}:`;
    assert.ok(pendingIdentifiers(app).some((identifier) => identifier.startsWith(prefix)));
    assert.ok(existsSync(snapshotFile(app)));
    assert.deepEqual(
      await app.session.invoke('configure_background_notifications', { config: null }),
      {
        ok: true,
        value: null,
      },
    );
    await waitFor(
      () =>
        !pendingIdentifiers(app).some((identifier) => identifier.startsWith(prefix)) &&
        !existsSync(snapshotFile(app)),
      6000,
      'the withdrawal',
    );
  });

  describe('signed in through the page', () => {
    const clientKey = 'morvessa:native-notification-client:';
    const second = {
      from_addr: 'i.fedorov@example.org',
      from_name: 'Игорь Фёдоров',
      subject: 'Родительский комитет',
      body_text: 'Предлагаю перенести встречу на четверг.',
    };

    const page = {};

    async function signIn() {
      await app.session.waitFor('return location.pathname === "/login"', 10000, 'the login page');
      if (await app.session.run('return document.querySelector(".login-other") !== null'))
        await app.session.click('.login-other');
      await app.session.type('input[type=url]', app.server.url);
      await app.session.type('input[type=password]', app.server.key);
      await app.session.click('.login-submit');
      await app.session.waitFor('return location.pathname === "/"', 10000, 'the signed-in page');
    }

    async function signOut() {
      await app.session.click('.sidebar-logout');
      await app.session.waitFor('return location.pathname === "/login"', 10000, 'the login page');
    }

    test('the page hands the worker its account, and takes it back at sign-out', async () => {
      await signIn();
      // The page names this device once per account and keeps the name.
      const [storageKey, clientId] = await app.session.waitFor(
        `const key = Object.keys(localStorage).find((k) => k.startsWith(${JSON.stringify(clientKey)}));
         return key && [key, localStorage.getItem(key)];`,
        10000,
        'the device name',
      );
      const prefix = `morvessa:${storageKey.slice(clientKey.length)}:`;
      Object.assign(page, { clientId, prefix });
      await waitFor(
        () =>
          existsSync(snapshotFile(app)) &&
          pendingIdentifiers(app).some((identifier) => identifier.startsWith(prefix)),
        10000,
        "the worker's first passes for the page's account",
      );

      await signOut();
      await waitFor(
        () =>
          !pendingIdentifiers(app).some((identifier) => identifier.startsWith(prefix)) &&
          !existsSync(snapshotFile(app)),
        6000,
        'the withdrawal at sign-out',
      );

      // A letter that arrives while signed out is announced after the next sign-in.
      const { id } = await app.server.deliver(second);
      await signIn();
      const notice = await noticeTitled(app, second.from_name);
      assert.ok(notice.body.startsWith(`${second.subject}\n`), notice.body);
      await waitFor(
        async () => (await app.server.pendingMail(clientId)).ids.length === 0,
        10000,
        'the acknowledgement',
      );
      assert.equal(
        (await app.daemon.notices()).filter((n) => n.title === second.from_name).length,
        1,
        `letter ${id} announced once`,
      );
    });

    test('after a restart in the background nothing is announced twice, and what came meanwhile is', async () => {
      const scheduled = pendingIdentifiers(app).filter((identifier) =>
        identifier.startsWith(page.prefix),
      );
      assert.ok(scheduled.length > 0);
      // The window the click brought up.
      const [window] = visibleWindows();
      const pid = windowProcess(window);
      await app.session.close();
      await waitFor(() => !isRunning(pid), 10000, 'the program to end');
      const shown = (await app.daemon.notices()).length;

      const third = {
        from_addr: 'o.lebedeva@example.org',
        from_name: 'Ольга Лебедева',
        subject: 'Замена уроков',
        body_text: 'Во вторник замена.',
      };
      await app.server.deliver(third);
      app.session = await app.driver.newSession(program, ['--automation', '--background']);
      // Still signed in: the page hands the worker the same account again by itself.
      await app.session.waitFor('return location.pathname === "/"', 10000, 'the signed-in page');
      await noticeTitled(app, third.from_name);
      await waitFor(
        async () => (await app.server.pendingMail(page.clientId)).ids.length === 0,
        10000,
        'the acknowledgement',
      );
      // The agenda pass runs right after the mail pass; its catch-up notices would follow
      // within a second or two.
      await sleep(2500);
      assert.deepEqual(
        (await app.daemon.notices()).slice(shown).map((notice) => notice.title),
        [third.from_name],
      );
      assert.deepEqual(
        pendingIdentifiers(app).filter((identifier) => identifier.startsWith(page.prefix)),
        scheduled,
      );
      assert.equal(visibleWindows().length, 0);
    });
  });
});
