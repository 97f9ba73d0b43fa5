// Prints how fast the built mail page renders in Chromium and how much memory it holds:
//   - list: from the moment the first page's answers (the letters and the unread count) have
//     arrived to the frame in which the 100 rows are painted; the same for appending the next
//     page after "Показать ещё" (100 → 200) and for the last page scrolled in (900 → 1,000);
//   - thread: from the moment the letter and its thread's metadata have arrived to the frame
//     in which all 12 items are painted, and, for context, from the click on the row to the
//     frame in which the open items' letter frames have loaded (loopback requests included);
//   - memory: the page's JavaScript heap after a forced garbage collection, and its DOM
//     nodes, with the first page and with 1,000 letters loaded.
// "Painted" is the end of the first frame after the change: a MutationObserver sees the rows
// committed, a requestAnimationFrame waits for that frame, and a message posted from it runs
// once the frame's style, layout and paint are done. Arrival times are the Resource Timing
// responseEnd of the requests, so network and server time are left out.
//
// usage: (cd web && npm run build) && node web/bench/mail.mjs [runs, 7 by default]
import { chromium } from 'playwright-core';
import { startServer } from '../../sample-server/app.mjs';
import {
  memory,
  ms,
  printTable,
  probeResult,
  requireBuild,
  settle,
  signIn,
  startPageServer,
} from './harness.mjs';

const runs = Number(process.argv[2] ?? 7);
const KEY = 'bench-key-0123456789abcdef';
const LIST_ROWS = 1000;
const THREAD_SIZE = 12;
const DAY_MS = 86_400_000;

const FIRST_NAMES = ['Анна', 'Игорь', 'Мария', 'Олег', 'Светлана', 'Дмитрий', 'Ольга', 'Павел'];
const LAST_NAMES = ['Кузнецова', 'Петров', 'Смирнова', 'Волков', 'Орлова', 'Зайцев', 'Белова'];
const TOPICS = [
  'Расписание консультаций',
  'Замена уроков на неделе',
  'Вопрос по олимпиаде',
  'Справка для бассейна',
  'Экскурсия в музей',
  'Родительское собрание',
  'Пропуск занятий',
  'Документы на кружок',
];

// Older letters from many senders, so the list reaches a thousand threads below the demo
// mailbox's own letters (which stay on the first page, thread of twelve included).
function olderLetters(count) {
  return Array.from({ length: count }, (_, i) => {
    const first = FIRST_NAMES[i % FIRST_NAMES.length];
    const last = LAST_NAMES[(i * 3) % LAST_NAMES.length];
    const topic = TOPICS[(i * 5) % TOPICS.length];
    return {
      from_addr: `parent${i}@example.org`,
      from_name: `${first} ${last}`,
      subject: `${topic} (${i + 1})`,
      body_text:
        `Здравствуйте, Елена Сергеевна! ${topic}: прошу подсказать, как нам быть ` +
        `на следующей неделе. Заранее спасибо, ${first}.`,
      unread: i % 7 === 0,
    };
  });
}

async function api(server, path, body) {
  const response = await fetch(`${server.url}${path}`, {
    method: body === undefined ? 'GET' : 'POST',
    headers: { Authorization: `Bearer ${KEY}`, 'Content-Type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  if (!response.ok) throw new Error(`${path}: ${response.status} ${await response.text()}`);
  return response.json();
}

const INBOX = '/api/emails?kind=personal&direction=inbound&limit=500';

async function prepareMailbox(server, setShift) {
  const rows = [];
  for (let page; !page || page.length === 500;) {
    page = await api(server, `${INBOX}&offset=${rows.length}`);
    rows.push(...page);
  }
  const thread = rows.find((row) => row.thread_size === THREAD_SIZE);
  if (!thread) throw new Error(`the demo mailbox has no thread of ${THREAD_SIZE} letters`);
  // Half a page more than a thousand, so the list still has more after the tenth page.
  const letters = olderLetters(LIST_ROWS + 50 - rows.length);
  for (let at = 0; at < letters.length; at += 50) {
    setShift(120 * DAY_MS + at * 60_000);
    await api(server, '/api/_test/emails', { letters: letters.slice(at, at + 50) });
  }
  setShift(0);
  const items = await api(server, `/api/emails/${thread.id}/thread?metadata_only=true`);
  return { threadRow: thread.id, unreadItems: items.filter((item) => item.unread) };
}

// In the page: resolves at the end of the first frame painted once the probe's condition
// holds (checked now, on every DOM change and on every frame load).
function armProbe({ kind, count, click }) {
  const checks = {
    rows: () => document.querySelectorAll('.mail-list > .mail-row').length >= count,
    thread: () => document.querySelectorAll('.thread-entry').length >= count,
    bodies: () => {
      if (document.querySelectorAll('.thread-entry').length < count) return false;
      if (document.querySelector('.thread-entry.is-open .thread-entry-loading')) return false;
      return [...document.querySelectorAll('.thread-entry.is-open iframe')].every(
        (frame) => frame.srcdoc !== '' && frame.contentDocument?.readyState === 'complete',
      );
    },
  };
  const ready = checks[kind];
  if (click) {
    window.__clickedAt = null;
    addEventListener('click', (event) => (window.__clickedAt = event.timeStamp), {
      capture: true,
      once: true,
    });
  }
  performance.clearResourceTimings();
  window.__probe = new Promise((resolve) => {
    let done = false;
    const finish = () => {
      done = true;
      observer.disconnect();
      removeEventListener('load', check, true);
      const committed = performance.now();
      requestAnimationFrame(() => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => resolve({ committed, painted: performance.now() });
        channel.port2.postMessage(null);
      });
    };
    const check = () => !done && ready() && finish();
    const observer = new MutationObserver(check);
    observer.observe(document.body, {
      childList: true,
      subtree: true,
      attributes: kind !== 'rows',
    });
    addEventListener('load', check, true);
    check();
  });
}

// The probe's result, with the time of the click it saw when it was armed to see one.
async function measure(page, probe, act, answers) {
  await page.evaluate(armProbe, probe);
  await act();
  const result = await page.evaluate(probeResult, answers);
  if (!probe.click) return result;
  const clicked = await page.evaluate(() => window.__clickedAt);
  if (clicked === null) throw new Error('the probe saw no click');
  return { ...result, clicked };
}

const listAnswers = (offset) => [
  { path: '/api/emails', query: `limit=100&offset=${offset}&` },
  ...(offset === 0 ? [{ path: '/api/emails/unread-count', query: 'limit=100&offset=0&' }] : []),
];

async function oneRun(page, cdp, web, server, mailbox) {
  const out = {};
  await page.goto(`${web.url}/`);
  await page.getByRole('heading', { level: 1, name: 'Сводка' }).waitFor();
  await settle(page);

  const first = await measure(
    page,
    { kind: 'rows', count: 100 },
    () => page.locator('a.sidebar-link[href="/mail"]').click(),
    listAnswers(0),
  );
  out.first = first.painted - first.arrived;
  await settle(page);

  const next = await measure(
    page,
    { kind: 'rows', count: 200 },
    () => page.locator('.mail-list-more button').click(),
    listAnswers(100),
  );
  out.next = next.painted - next.arrived;
  await settle(page);

  for (const item of mailbox.unreadItems)
    await api(server, `/api/emails/${item.id}/seen`, { seen: false });
  const id = mailbox.threadRow;
  const thread = await measure(
    page,
    { kind: 'thread', count: THREAD_SIZE, click: true },
    () => page.locator(`.mail-row[data-id="${id}"] .mail-row-link`).click(),
    [
      { path: `/api/emails/${id}`, query: '' },
      { path: `/api/emails/${id}/thread`, query: 'metadata_only=true' },
    ],
  );
  out.thread = thread.painted - thread.arrived;
  const bodies = await measure(page, { kind: 'bodies', count: THREAD_SIZE }, () => {}, []);
  out.threadClick = bodies.painted - thread.clicked;
  await settle(page);

  await page.goto(`${web.url}/mail`);
  await page.locator('.mail-list > .mail-row').nth(99).waitFor();
  await settle(page);
  const small = await memory(cdp);
  out.heap100 = small.heap;
  out.nodes100 = small.nodes;
  const scrollDown = () =>
    page.locator('.mail-list-scroll').evaluate((box) => (box.scrollTop = box.scrollHeight));
  for (let shown = 100; shown < LIST_ROWS; shown += 100) {
    const last = await measure(
      page,
      { kind: 'rows', count: shown + 100 },
      scrollDown,
      listAnswers(shown),
    );
    out.last = last.painted - last.arrived;
  }
  await settle(page);
  const big = await memory(cdp);
  out.heap1000 = big.heap;
  out.nodes1000 = big.nodes;
  return out;
}

async function main() {
  await requireBuild();
  let shift = 0;
  const server = await startServer({ port: 0, key: KEY, clock: () => Date.now() - shift });
  const web = await startPageServer();
  const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: process.getuid?.() === 0 ? ['--no-sandbox'] : [],
  });
  try {
    const mailbox = await prepareMailbox(server, (ms) => (shift = ms));
    const context = await browser.newContext({
      viewport: { width: 1280, height: 820 },
      locale: 'ru-RU',
      timezoneId: 'Europe/Moscow',
    });
    const page = await context.newPage();
    await page.addInitScript(() => performance.setResourceTimingBufferSize(100_000));
    const cdp = await context.newCDPSession(page);
    await cdp.send('Performance.enable');
    await signIn(page, web, server, KEY);
    const results = [];
    for (let i = 0; i < runs; i += 1) results.push(await oneRun(page, cdp, web, server, mailbox));
    const mb = (v) => `${(v / 1048576).toFixed(1)} MB`;
    const count = (v) => String(Math.round(v));
    printTable(`Mail page in Chromium ${browser.version()}`, results, [
      ['first page, 100 rows: answers → painted', 'first', ms, 50],
      ['next page, 100 → 200: answer → painted', 'next', ms, 50],
      ['last page, 900 → 1,000: answer → painted', 'last', ms, 50],
      ['thread of 12: answers → items painted', 'thread', ms, 100],
      ['thread of 12: click → open letters shown', 'threadClick', ms, null],
      ['JS heap used, 100 rows', 'heap100', mb, null],
      ['JS heap used, 1,000 rows', 'heap1000', mb, null],
      ['DOM nodes, 100 rows', 'nodes100', count, null],
      ['DOM nodes, 1,000 rows', 'nodes1000', count, null],
    ]);
  } finally {
    await browser.close();
    await web.stop();
    await server.close();
  }
}

await main();
