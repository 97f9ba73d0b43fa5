// Prints what the jobs and cases pages cost in Chromium:
//   - poll: the main thread's busy time per 3-second poll of the jobs page with 50 finished
//     runs listed and nothing changing between polls, measured over a window of polls with the
//     DevTools metrics TaskDuration (all tasks) and ScriptDuration (the script in them); the
//     same window on the cases page (which does not poll, so only the frame's own timers run)
//     is printed beside it, and the difference is what the jobs page's polling adds; also how
//     many DOM changes the history saw per poll (0 when the page redraws nothing unchanged);
//   - cases: from the click on "Примеры ответов" to the frame in which the 200 pairs are
//     painted, and from the arrival of the three answers to the frame in which the first 100
//     requests are painted when the page opens.
// "Painted" is as harness.mjs measures it.
//
// usage: (cd web && npm run build) && node web/bench/jobs.mjs [runs, 5 by default]
import { chromium } from 'playwright-core';
import { startServer } from '../../sample-server/app.mjs';
import {
  armCountProbe,
  printTable,
  probeResult,
  requireBuild,
  signIn,
  startPageServer,
} from './harness.mjs';

const runs = Number(process.argv[2] ?? 5);
const WINDOW_MS = 30_000;
const RUNS_LISTED = 50;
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

// All main-thread tasks, and the script run within them, in milliseconds so far.
async function mainThread(cdp) {
  const { metrics } = await cdp.send('Performance.getMetrics');
  const value = (name) => metrics.find((metric) => metric.name === name).value * 1000;
  return { task: value('TaskDuration'), script: value('ScriptDuration') };
}

// Main-thread busy time over the window; with `polls`, the history's DOM changes and the
// number of history reads the page sent in it.
async function busyWindow(page, cdp) {
  await page.evaluate(() => {
    window.__historyChanges = 0;
    const history = document.querySelector('.jobs-history');
    if (history)
      new MutationObserver((records) => (window.__historyChanges += records.length)).observe(
        history,
        { childList: true, subtree: true, characterData: true, attributes: true },
      );
    performance.clearResourceTimings();
  });
  const before = await mainThread(cdp);
  await page.waitForTimeout(WINDOW_MS);
  const after = await mainThread(cdp);
  const busy = after.task - before.task;
  const script = after.script - before.script;
  const { changes, polls } = await page.evaluate(() => ({
    changes: window.__historyChanges,
    polls: performance
      .getEntriesByType('resource')
      .filter((entry) => entry.name.endsWith('/api/jobs?limit=50')).length,
  }));
  return { busy, script, changes, polls };
}

async function oneRun(page, cdp, web) {
  const out = {};
  await page.goto(`${web.url}/jobs`);
  await page
    .locator('.jobs-history .job-card')
    .nth(RUNS_LISTED - 1)
    .waitFor();
  await page.waitForTimeout(3500);
  const jobs = await busyWindow(page, cdp);
  if (jobs.polls === 0) throw new Error('the jobs page did not poll');
  out.perPoll = jobs.busy / jobs.polls;
  out.scriptPerPoll = jobs.script / jobs.polls;
  out.changes = jobs.changes / jobs.polls;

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
  out.incoming = opened.painted - opened.arrived;
  await page.waitForTimeout(3500);
  const idle = await busyWindow(page, cdp);
  out.idlePerPoll = idle.busy / jobs.polls;
  out.pollCost = out.perPoll - out.idlePerPoll;
  out.idleScriptPerPoll = idle.script / jobs.polls;
  out.pollScript = out.scriptPerPoll - out.idleScriptPerPoll;

  const tab = await measure(page, { selector: '.cases-pair', count: PAIRS }, () =>
    page.getByRole('tab', { name: /Примеры ответов/ }).click(),
  );
  out.pairs = tab.painted - tab.clicked;
  return out;
}

const ms = (v) => `${v.toFixed(2)} ms`;
const per = (v) => v.toFixed(1);

async function main() {
  await requireBuild();
  const clock = { now: Date.now() };
  const server = await startServer({ port: 0, key: KEY, clock: () => clock.now });
  const web = await startPageServer();
  const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: process.getuid?.() === 0 ? ['--no-sandbox'] : [],
  });
  try {
    await prepare(server, clock);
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
    for (let i = 0; i < runs; i += 1) results.push(await oneRun(page, cdp, web));
    printTable(`Jobs and cases pages in Chromium ${browser.version()}`, results, [
      ['jobs page, 50 unchanged runs: main thread per poll', 'perPoll', ms, null],
      ['cases page, same window: main thread per 3 s', 'idlePerPoll', ms, null],
      ['what polling adds per poll: main thread', 'pollCost', ms, 2],
      ['jobs page, 50 unchanged runs: script per poll', 'scriptPerPoll', ms, null],
      ['cases page, same window: script per 3 s', 'idleScriptPerPoll', ms, null],
      ['what polling adds per poll: script', 'pollScript', ms, null],
      ['history DOM changes per unchanged poll', 'changes', per, null],
      ['cases page opened: answers → 100 requests painted', 'incoming', ms, null],
      ['"Примеры ответов": click → 200 pairs painted', 'pairs', ms, 50],
    ]);
  } finally {
    await browser.close();
    await web.stop();
    await server.close();
  }
}

await main();
