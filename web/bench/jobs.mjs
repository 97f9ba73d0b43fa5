// Prints what the jobs and cases pages cost in Chromium:
//   - poll: the jobs page with 50 finished runs listed and nothing changing between polls; per
//     3-second poll, every task on the page's renderer main thread that the poll causes (the
//     timer that sends its three reads, the answers' arrival and reading, the page's handling),
//     from a Chromium trace, as pollTrace.mjs attributes them; beside it the whole main thread per
//     3 s on that page (the frame's own timers included) and the DOM changes the history saw per
//     poll (0 when the page redraws nothing unchanged). This part runs in a Chromium with nothing
//     attached to the page (bareChromium.mjs): Playwright's network instrumentation would add its
//     own work to each of the three requests;
//   - cases: from the click on "Примеры ответов" to the frame in which the 200 pairs are
//     painted, and from the arrival of the three answers to the frame in which the first 100
//     requests are painted when the page opens ("painted" as harness.mjs measures it).
// Figures are medians, 95th percentiles and maxima over every poll (or every run) of all runs.
// Interrupted (Ctrl-C, a time limit), it prints what it has measured so far.
//
// usage: (cd web && npm run build) && node web/bench/jobs.mjs [runs, 5 by default]
import { cpus, loadavg } from 'node:os';
import { chromium } from 'playwright-core';
import { startServer } from '../../sample-server/app.mjs';
import { launchBare } from './bareChromium.mjs';
import {
  armCountProbe,
  percentile,
  printColumns,
  probeResult,
  requireBuild,
  signIn,
  startPageServer,
} from './harness.mjs';
import { POLL_TRACE_CATEGORIES, pollCosts } from './pollTrace.mjs';

const runs = Number(process.argv[2] ?? 5);
const POLLS_PER_RUN = 5;
const POLL_MS = 3000;
const RUNS_LISTED = 50;
const VIEWPORT = { width: 1280, height: 820 };
const PAIRS = 200;
const HOUR_MS = 3_600_000;
const KEY = 'bench-key-0123456789abcdef';

async function api(server, path, body) {
  const response = await fetch(`${server.url}${path}`, {
    method: body === undefined ? 'GET' : 'POST',
    headers: { Authorization: `Bearer ${KEY}`, 'Content-Type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  if (!response.ok) throw new Error(`${path}: ${response.status} ${await response.text()}`);
  return response.json();
}

// Types that may run one after another without refusing each other.
const TYPES = [
  'imap_sync',
  'email_classify',
  'style_profile',
  'correspondence_corpus',
  'training_dataset',
  'adapter_runtime',
  'adapter_train',
  'cases_backfill',
  'cases_reclassify',
  'reply_cases',
  'email_index',
];

// The server's clock is ours: each run is started and the clock moved on until it is done,
// then the clock stops, so every later poll answers the same history.
async function prepare(server, clock) {
  for (let i = 0; i < RUNS_LISTED; i += 1) {
    await api(server, `/api/jobs/${TYPES[i % TYPES.length]}/start`, {});
    clock.now += HOUR_MS;
  }
  await api(server, '/api/_test/cases', { count: PAIRS });
  await api(server, '/api/jobs/reply_cases/start', {});
  clock.now += HOUR_MS;
  const jobs = await api(server, `/api/jobs?limit=${RUNS_LISTED}`);
  if (jobs.length !== RUNS_LISTED || jobs.some((job) => job.status !== 'done'))
    throw new Error('the history did not settle into 50 finished runs');
  const pairs = await api(server, `/api/cases?limit=${PAIRS}`);
  if (pairs.length !== PAIRS) throw new Error(`the base holds ${pairs.length} pairs, not ${PAIRS}`);
}

// In the page: notes when the next click comes, for figures timed from the user's press.
function noteClick() {
  window.__clickedAt = null;
  addEventListener('click', (event) => (window.__clickedAt = event.timeStamp), {
    capture: true,
    once: true,
  });
}

async function measure(page, probe, act, answers = []) {
  await page.evaluate(noteClick);
  await page.evaluate(armCountProbe, probe);
  await act();
  const result = await page.evaluate(probeResult, answers);
  return { ...result, clicked: await page.evaluate(() => window.__clickedAt) };
}

const inPage = (fn, arg) => `(${fn})(${JSON.stringify(arg)})`;

function waitForCards(count) {
  return new Promise((resolve, reject) => {
    const until = Date.now() + 30_000;
    const check = () => {
      if (document.querySelectorAll('.jobs-history .job-card').length >= count) resolve(true);
      else if (Date.now() > until) reject(new Error(`the jobs page never listed ${count} runs`));
      else setTimeout(check, 100);
    };
    check();
  });
}

function countHistoryChanges() {
  window.__historyChanges = 0;
  new MutationObserver((records) => (window.__historyChanges += records.length)).observe(
    document.querySelector('.jobs-history'),
    { childList: true, subtree: true, characterData: true, attributes: true },
  );
}

// The same three reads as the jobs page's poll, every 3 s from a plain page of the same origin,
// each body read as text and nothing else done: what the browser spends on the reads alone.
function readsAlone({ api, key, paths }) {
  const headers = { Authorization: `Bearer ${key}`, 'Accept-Language': 'ru' };
  const signal = new AbortController().signal;
  const read = (path) =>
    fetch(`${api}${path}`, { headers, cache: 'no-store', signal }).then((answer) => answer.text());
  setInterval(() => void Promise.all(paths.map(read)), 3000);
}

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function tracePolls(browser, url) {
  await pause(POLL_MS + 500);
  const events = await browser.trace(POLL_TRACE_CATEGORIES, () =>
    pause(POLLS_PER_RUN * POLL_MS + 500),
  );
  return pollCosts(events, url);
}

// One run of the poll figures: a fresh browser signed in through local storage (as the login
// leaves it), the jobs page settled and POLLS_PER_RUN polls traced; then the reads alone.
// The bare browser of the run under way, for an interruption to close.
let bare = null;
let stopping = false;

async function pollRun(web, server) {
  const browser = await launchBare({ ...VIEWPORT, lang: 'ru-RU' });
  bare = browser;
  const history = `${server.url}/api/jobs?limit=${RUNS_LISTED}`;
  try {
    const { targetId } = await browser.send('Target.createTarget', { url: `${web.url}/login` });
    // Until the page at `path` has loaded; a navigation under way fails the check, which is
    // tried again.
    const arrived = async (path) => {
      const check = `location.origin === ${JSON.stringify(web.url)} && location.pathname === ${JSON.stringify(path)} && document.readyState === 'complete'`;
      for (const until = Date.now() + 30_000; Date.now() < until; await pause(100))
        if (await browser.evaluate(targetId, check).catch(() => false)) return;
      throw new Error(`${path} never loaded`);
    };
    const open = async (path) => {
      await browser.evaluate(targetId, `location.assign(${JSON.stringify(path)})`);
      await arrived(path);
    };
    await arrived('/login');
    await browser.evaluate(
      targetId,
      inPage(
        ({ api, key }) => {
          localStorage.setItem('morvessa_api', api);
          localStorage.setItem('morvessa_token', key);
          localStorage.setItem('morvessa_lang', 'ru');
        },
        { api: server.url, key: KEY },
      ),
    );
    await open('/jobs');
    await browser.evaluate(targetId, inPage(waitForCards, RUNS_LISTED));
    await browser.evaluate(targetId, inPage(countHistoryChanges));
    const jobs = await tracePolls(browser, history);
    const changes = await browser.evaluate(targetId, 'window.__historyChanges');

    // A path with an extension that names no file: a plain-text 404 of the page's origin.
    await open('/bench-blank.txt');
    const paths = [`/api/jobs?limit=${RUNS_LISTED}`, '/api/jobs/index/stats', '/api/models/loaded'];
    await browser.evaluate(targetId, inPage(readsAlone, { api: server.url, key: KEY, paths }));
    const alone = await tracePolls(browser, history);
    return {
      version: await browser.version(),
      polls: jobs.polls,
      allPerPoll: jobs.allPerPoll,
      changes: changes / jobs.polls.length,
      alone: alone.polls,
    };
  } finally {
    bare = null;
    await browser.close();
  }
}

// One run of the cases figures, in the Playwright page signed in once.
async function casesRun(page, web) {
  await page.goto(`${web.url}/jobs`);
  await page
    .locator('.jobs-history .job-card')
    .nth(RUNS_LISTED - 1)
    .waitFor();
  const opened = await measure(
    page,
    { selector: '.cases-request', count: 100 },
    () => page.locator('a.sidebar-link[href="/cases"]').click(),
    [
      { path: '/api/cases/incoming', query: '' },
      { path: '/api/cases', query: 'limit=' },
      { path: '/api/cases/stats', query: '' },
    ],
  );
  await page.waitForTimeout(500);
  const tab = await measure(page, { selector: '.cases-pair', count: PAIRS }, () =>
    page.getByRole('tab', { name: /Примеры ответов/ }).click(),
  );
  return { incoming: opened.painted - opened.arrived, pairs: tab.painted - tab.clicked };
}

function print(measured, interrupted) {
  const { polls, cases, versions } = measured;
  const load = `load average ${loadavg()
    .map((v) => v.toFixed(1))
    .join(' ')} on ${cpus().length} CPUs`;
  console.log(
    `Jobs and cases pages in ${[...versions].join(', ') || 'Chromium'}, headless, ${load}` +
      (interrupted ? ` — INTERRUPTED (${interrupted}); what was measured so far:` : ''),
  );
  const perPoll = polls.flatMap((run) => run.polls);
  const ms = (v) => `${v.toFixed(2)} ms`;
  const rows = [['figure', 'samples', 'median', 'p95', 'max', 'target', '']];
  const row = (label, values, format, target) => {
    if (values.length === 0) return;
    const median = percentile(values, 50);
    rows.push([
      label,
      String(values.length),
      format(median),
      format(percentile(values, 95)),
      format(Math.max(...values)),
      target === undefined ? '' : `< ${target} ms (median)`,
      target === undefined ? '' : median < target ? 'met' : 'MISSED',
    ]);
  };
  row(
    'jobs page, 50 unchanged runs: main thread per poll',
    perPoll.map((poll) => poll.tasks),
    ms,
    2,
  );
  row(
    '  the same three reads alone, from a plain page of its origin',
    polls.flatMap((run) => run.alone.map((poll) => poll.tasks)),
    ms,
  );
  row(
    "  the page's own share: the difference, run by run",
    polls.map(
      (run) =>
        percentile(
          run.polls.map((poll) => poll.tasks),
          50,
        ) -
        percentile(
          run.alone.map((poll) => poll.tasks),
          50,
        ),
    ),
    ms,
  );
  row(
    '  its tasks per poll',
    perPoll.map((poll) => poll.count),
    (v) => v.toFixed(0),
  );
  row(
    '  from its first task to its last',
    perPoll.map((poll) => poll.span),
    ms,
  );
  row(
    'whole main thread per 3 s on that page (per run)',
    polls.map((run) => run.allPerPoll),
    ms,
  );
  row(
    'history DOM changes per unchanged poll (per run)',
    polls.map((run) => run.changes),
    (v) => v.toFixed(1),
  );
  row(
    'cases page opened: answers → 100 requests painted',
    cases.map((run) => run.incoming),
    ms,
  );
  row(
    '"Примеры ответов": click → 200 pairs painted',
    cases.map((run) => run.pairs),
    ms,
    50,
  );
  printColumns(rows);
}

async function main() {
  await requireBuild();
  const clock = { now: Date.now() };
  const server = await startServer({ port: 0, key: KEY, clock: () => clock.now });
  const web = await startPageServer();
  const measured = { polls: [], cases: [], versions: new Set() };
  let browser = null;
  const stop = async (signal) => {
    if (stopping) return;
    stopping = true;
    print(
      measured,
      `${signal} after ${measured.polls.length} poll runs and ${measured.cases.length} cases runs`,
    );
    await Promise.all([bare?.close(), browser?.close().catch(() => {})]);
    // Once the table has reached a pipe, too.
    process.stdout.write('', () => process.exit(130));
  };
  process.once('SIGINT', () => void stop('SIGINT'));
  process.once('SIGTERM', () => void stop('SIGTERM'));
  try {
    await prepare(server, clock);
    for (let i = 0; i < runs; i += 1) {
      const run = await pollRun(web, server);
      measured.versions.add(run.version);
      measured.polls.push(run);
    }
    browser = await chromium.launch({
      executablePath: '/usr/bin/chromium',
      args: process.getuid?.() === 0 ? ['--no-sandbox'] : [],
      handleSIGINT: false,
      handleSIGTERM: false,
    });
    const context = await browser.newContext({
      viewport: VIEWPORT,
      locale: 'ru-RU',
      timezoneId: 'Europe/Moscow',
    });
    const page = await context.newPage();
    await page.addInitScript(() => performance.setResourceTimingBufferSize(100_000));
    await signIn(page, web, server, KEY);
    for (let i = 0; i < runs; i += 1) measured.cases.push(await casesRun(page, web));
    print(measured);
  } finally {
    if (!stopping) {
      await browser?.close();
      await web.stop();
      await server.close();
    }
  }
}

// An interruption closes the browsers under the steps still waiting on them; their errors
// say nothing then.
await main().catch((error) => {
  if (!stopping) throw error;
});
