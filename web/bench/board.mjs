// Prints how fast the built tasks board and calendar week render and drag in Chromium:
//   - board: from the moment the answer of /api/tasks (500 tasks) has arrived to the frame in
//     which the first screen is painted (the four columns with their first 12 cards each, more
//     than the window holds), and, for context, to the frame in which every open card is in
//     place (the rest come in a background render; finished ones stay folded);
//   - drag: a touch drag of a card's grip across the 500-card board to the last column, one
//     move every 16 ms: the frames per second the page kept, its longest frame interval, and
//     the longest main-thread task of the renderer meanwhile (from a performance trace);
//   - week: from the moment the answer of /api/calendar/events (150 meetings in the week) has
//     arrived to the frame in which every meeting of the week is painted.
//
// usage: (cd web && npm run build) && node web/bench/board.mjs [runs, 5 by default]
import { chromium } from 'playwright-core';
import { startServer } from '../../sample-server/app.mjs';
import {
  armCountProbe,
  memory,
  ms,
  printTable,
  probeResult,
  requireBuild,
  settle,
  signIn,
  startPageServer,
} from './harness.mjs';

const runs = Number(process.argv[2] ?? 5);
const KEY = 'bench-key-0123456789abcdef';
const TASKS = 500;
const WEEK_MEETINGS = 150;
const DRAG_MOVES = 90;
const MINUTE = 60_000;
const CATEGORIES = ['urgent', 'medium', 'later', 'control'];
const VERBS = ['Проверить', 'Согласовать', 'Подготовить', 'Отправить', 'Обсудить', 'Подписать'];
const THINGS = ['отчёт', 'расписание', 'приказ', 'смету', 'план уроков', 'список класса'];

function fillBoard(state) {
  const now = Date.now();
  for (let i = state.tasks.all().length; i < TASKS; i++) {
    state.tasks.create({
      title: `${VERBS[i % VERBS.length]} ${THINGS[(i * 7) % THINGS.length]} № ${i + 1}`,
      details: i % 3 === 0 ? 'Сверить с прошлым годом и разослать классным руководителям' : null,
      category: CATEGORIES[i % 4],
      personal: i % 25 === 0,
      status: i % 30 === 0 ? 'done' : 'inbox',
      due_at: i % 4 === 1 ? now + (i - 250) * 3 * 60 * MINUTE : null,
      due_text: i % 4 === 2 ? 'до пятницы' : null,
      created_at: now - i * MINUTE,
    });
  }
  const open = state.tasks.all().filter((t) => t.status !== 'done').length;
  return open;
}

function mondayOf(date) {
  const monday = new Date(date.getFullYear(), date.getMonth(), date.getDate());
  monday.setDate(monday.getDate() - ((monday.getDay() + 6) % 7));
  return monday;
}

const pad = (n) => String(n).padStart(2, '0');
const isoDay = (d) => `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;

function fillWeek(state) {
  const monday = mondayOf(new Date());
  const already = state.calendar.range(monday.getTime(), 7).length;
  for (let i = already; i < WEEK_MEETINGS; i++) {
    const day = new Date(monday);
    day.setDate(day.getDate() + (i % 7));
    const start = day.getTime() + (8 * 60 + ((i * 37) % (10 * 60))) * MINUTE;
    state.calendar.add({
      uid: `bench-${i}@example.org`,
      href: `/calendars/bench/${i}.ics`,
      summary: `Встреча № ${i + 1}: ${THINGS[i % THINGS.length]}`,
      start,
      end: start + (20 + (i % 5) * 15) * MINUTE,
      location: i % 2 ? `кабинет ${200 + (i % 30)}` : '',
      attendees: i % 3 ? [{ name: 'Ольга Лебедева', status: 'ACCEPTED' }] : [],
      optional: i % 11 === 0,
    });
  }
  return { start: isoDay(monday), count: state.calendar.range(monday.getTime(), 7).length };
}

async function measure(page, probe, act, answers) {
  await page.evaluate(armCountProbe, probe);
  await act();
  return page.evaluate(probeResult, answers);
}

// The renderer's main-thread tasks in a trace, in milliseconds.
function mainThreadTasks(trace) {
  const events = JSON.parse(trace.toString('utf8')).traceEvents;
  const main = events.find((e) => e.name === 'thread_name' && e.args?.name === 'CrRendererMain');
  return events
    .filter(
      (e) =>
        e.ph === 'X' &&
        e.name === 'RunTask' &&
        e.pid === main?.pid &&
        e.tid === main?.tid &&
        typeof e.dur === 'number',
    )
    .map((e) => ({ start: e.ts / 1000, duration: e.dur / 1000 }));
}

async function drag(page, browser) {
  const grip = page.locator('[data-category="urgent"] .task-card-grip').first();
  const from = await grip.boundingBox();
  const to = await page.locator('[data-category="control"]').boundingBox();
  const cdp = await page.context().newCDPSession(page);
  const touch = (type, x, y) =>
    cdp.send('Input.dispatchTouchEvent', {
      type,
      touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }],
    });
  await page.evaluate(() => {
    window.__frames = [];
    const tick = (t) => {
      window.__frames.push(t);
      if (window.__frames.length < 100_000 && !window.__stop) requestAnimationFrame(tick);
    };
    window.__stop = false;
    requestAnimationFrame(tick);
  });
  await browser.startTracing(page, {
    categories: ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'toplevel'],
  });
  const x0 = from.x + from.width / 2;
  const y0 = from.y + from.height / 2;
  const x1 = to.x + to.width / 2;
  const y1 = to.y + 80;
  await touch('touchStart', x0, y0);
  const began = Date.now();
  for (let i = 1; i <= DRAG_MOVES; i++) {
    await touch('touchMove', x0 + ((x1 - x0) * i) / DRAG_MOVES, y0 + ((y1 - y0) * i) / DRAG_MOVES);
    const wait = began + i * 16 - Date.now();
    if (wait > 0) await new Promise((r) => setTimeout(r, wait));
  }
  await touch('touchEnd', 0, 0);
  const trace = await browser.stopTracing();
  const frames = await page.evaluate(() => {
    window.__stop = true;
    return window.__frames;
  });
  const during = frames.slice(1);
  const gaps = during.slice(1).map((t, i) => t - during[i]);
  const tasks = mainThreadTasks(trace);
  await cdp.detach();
  return {
    fps: ((during.length - 1) * 1000) / (during.at(-1) - during[0]),
    longestFrame: Math.max(...gaps),
    longestTask: Math.max(0, ...tasks.map((t) => t.duration)),
    longTasks: tasks.filter((t) => t.duration > 16).length,
  };
}

async function oneRun(page, browser, web, open, week) {
  const out = {};
  await page.goto(`${web.url}/`);
  await page.getByRole('heading', { level: 1, name: 'Сводка' }).waitFor();
  await settle(page);
  const firstScreen = CATEGORIES.length * 12;
  const board = await measure(
    page,
    { selector: '.task-card', count: firstScreen },
    () => page.locator('a.sidebar-link[href="/board"]').click(),
    [{ path: '/api/tasks', query: '' }],
  );
  out.board = board.painted - board.arrived;
  const all = await measure(page, { selector: '.task-card', count: open }, () => {}, []);
  out.boardAll = all.painted - board.arrived;
  await settle(page);
  Object.assign(out, await drag(page, browser));
  await settle(page);

  await page.locator('a.sidebar-link[href="/calendar"]').click();
  await page.locator('.event-card, .empty-state').first().waitFor();
  await settle(page);
  const shown = await measure(
    page,
    { selector: '.week-event', count: week.count },
    () => page.getByRole('button', { name: 'Неделя' }).click(),
    [{ path: '/api/calendar/events', query: `start=${week.start}&days=7` }],
  );
  out.week = shown.painted - shown.arrived;
  return out;
}

async function main() {
  await requireBuild();
  const server = await startServer({ port: 0, key: KEY });
  const open = fillBoard(server.state);
  const week = fillWeek(server.state);
  const web = await startPageServer();
  const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: process.getuid?.() === 0 ? ['--no-sandbox'] : [],
  });
  try {
    const context = await browser.newContext({
      viewport: { width: 1280, height: 820 },
      locale: 'ru-RU',
      timezoneId: Intl.DateTimeFormat().resolvedOptions().timeZone,
      hasTouch: true,
    });
    const page = await context.newPage();
    await page.addInitScript(() => performance.setResourceTimingBufferSize(100_000));
    const cdp = await context.newCDPSession(page);
    await cdp.send('Performance.enable');
    await signIn(page, web, server, KEY);
    const results = [];
    for (let i = 0; i < runs; i += 1) {
      // Each run starts from the same board: the drag moved a card to the last column.
      results.push(await oneRun(page, browser, web, open, week));
    }
    const nodes = (await memory(cdp)).nodes;
    const count = (v) => String(Math.round(v));
    printTable(`Board and calendar in Chromium ${browser.version()}`, results, [
      [`board of ${TASKS} tasks: answer → first screen painted`, 'board', ms, 50],
      [`board of ${TASKS} tasks: answer → all ${open} open cards in place`, 'boardAll', ms, null],
      [
        `touch drag over the board, ${DRAG_MOVES} moves: frames per second`,
        'fps',
        (v) => v.toFixed(1),
        58,
        'fps',
        false,
      ],
      ['touch drag: longest frame interval', 'longestFrame', ms, 20],
      ['touch drag: longest main-thread task', 'longestTask', ms, 16],
      ['touch drag: main-thread tasks over 16 ms', 'longTasks', count, 1, 'tasks'],
      [`week of ${week.count} meetings: answer → painted`, 'week', ms, 50],
    ]);
    console.log(`DOM nodes with the week shown: ${Math.round(nodes)}`);
  } finally {
    await browser.close();
    await web.stop();
    await server.close();
  }
}

await main();
