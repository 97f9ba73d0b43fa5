// Prints how smoothly the built chat page streams an answer in Chromium, and how fast it opens
// a long conversation:
//   - delta → painted: for each delta of a 20 KB Markdown answer streamed at 50 deltas per
//     second, from the moment its bytes reached the page (a wrapper around the response body
//     notes the time of each chunk) to the end of the first frame that shows its text (a
//     MutationObserver sees the text committed, a requestAnimationFrame waits for that frame,
//     and a message posted from it runs once its style, layout and paint are done). Every
//     word of the answer is numbered ("w0042"), so the page can tell which delta it shows.
//     The same time in two parts: the wait for the frame, from the delta's arrival to the
//     start of the frame that paints it (the frame's timestamp, given to requestAnimationFrame
//     callbacks, when the display's frame clock began it; nothing if the delta arrived after
//     that but was still taken into that frame), and the page's own work from then (or from
//     the arrival, whichever is later) until the frame is painted. Also the share of deltas
//     painted in the first frame that began after their arrival (less than one frame
//     interval after it: no frame skipped).
//     The probe reads the answer's last block and the one before it, so that a delta that
//     ends a block and brings the next block's first signs (a list's last words, then
//     "\n\n| ") is seen with its words.
//   - main-thread time per delta: the renderer main thread's tasks (Chromium's trace of
//     "RunTask") while the answer streams, each counted for the delta whose bytes arrived last
//     before it began (a network chunk that brought several deltas shares its time among
//     them); also per fixed 20 ms of the stream, the longest single task, and the mean per
//     delta split into script, style, layout, paint (pre-paint, paint, layerize, commit) and
//     the rest, from each trace event's own time.
//   - 200 messages: from the arrival of the session's answer (Resource Timing responseEnd) to
//     the frame in which the thread shows its end, after a click on it in the session rail.
//     The thread draws the last 16 messages first and earlier ones as the reader scrolls up;
//     the figure after it is the time to draw the next 16 above them.
//
// usage: (cd web && npm run build) && node web/bench/chat.mjs [runs, 5 by default]
import { cpus, loadavg } from 'node:os';
import { startServer } from '../../sample-server/app.mjs';
import { chromium } from 'playwright-core';
import { percentile, printColumns, requireBuild, signIn, startPageServer } from './harness.mjs';

const runs = Number(process.argv[2] ?? 5);
const KEY = 'bench-key-0123456789abcdef';
const ANSWER_BYTES = 20 * 1024;
const DELTA_MS = 20;
const WORDS_PER_DELTA = 4;
const LONG_MESSAGES = 200;
// The messages a long thread draws at first, and at each step up.
const THREAD_WINDOW = 16;

// A Markdown answer of about 20 KB with the usual mix: headings, paragraphs with emphasis,
// lists, tables and code. Words are numbered in order.
function markdownAnswer() {
  let n = 0;
  const word = () => `w${String(++n).padStart(4, '0')}`;
  const words = (count) => Array.from({ length: count }, word).join(' ');
  const parts = [];
  for (let section = 0; Buffer.byteLength(parts.join('\n\n')) < ANSWER_BYTES; section += 1) {
    parts.push(`## ${words(3)}`);
    parts.push(`${words(12)} **${words(3)}** ${words(10)} _${words(2)}_ ${words(14)}.`);
    parts.push(Array.from({ length: 4 }, () => `- ${words(6)}`).join('\n'));
    if (section % 2 === 0) {
      parts.push(
        [
          '| a | b | c |',
          '|---|---|---|',
          ...Array.from({ length: 4 }, () => `| ${words(1)} | ${words(2)} | ${words(3)} |`),
        ].join('\n'),
      );
    } else {
      parts.push(
        ['```', ...Array.from({ length: 4 }, () => `const ${word()} = "${words(3)}";`), '```'].join(
          '\n',
        ),
      );
    }
    parts.push(`${words(20)} [${words(2)}](https://example.org/${section}) ${words(8)}.`);
  }
  return parts.join('\n\n');
}

// "w0001 w0002 w0003" → groups of WORDS_PER_DELTA words, whitespace kept with its word.
function deltasOf(text) {
  const pieces = text.match(/\S+\s*|\s+/g) ?? [];
  const out = [];
  for (let i = 0; i < pieces.length; i += WORDS_PER_DELTA)
    out.push(pieces.slice(i, i + WORDS_PER_DELTA).join(''));
  return out;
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

// In the page, before it loads: note when each numbered word arrives and when it is painted.
function instrument() {
  const arrived = new Map();
  const painted = new Map();
  // For each painted word, the timestamp of the frame that painted it.
  const frameOf = new Map();
  const highest = (text) => {
    let top = 0;
    for (const m of text.matchAll(/w(\d{4})/g)) top = Math.max(top, Number(m[1]));
    return top;
  };
  window.__stream = { arrived, painted, frameOf };
  const original = window.fetch;
  window.fetch = async (...args) => {
    const response = await original(...args);
    const url = String(args[0] instanceof Request ? args[0].url : args[0]);
    if (!url.includes('/messages') || !response.body) return response;
    const decoder = new TextDecoder();
    const timing = new TransformStream({
      transform(chunk, controller) {
        const at = performance.now();
        const top = highest(decoder.decode(chunk, { stream: true }));
        if (top > 0 && !arrived.has(top)) arrived.set(top, at);
        controller.enqueue(chunk);
      },
    });
    return new Response(response.body.pipeThrough(timing), {
      status: response.status,
      statusText: response.statusText,
      headers: response.headers,
    });
  };
  // The frame being run: its animation callbacks have begun and the message posted from the
  // first of them has not yet arrived, which happens once the frame's style, layout and paint
  // are done. A change made in the frame is painted at its end, one made elsewhere at the end
  // of the next. One channel serves every frame, so the probe costs the page little.
  let frame = null;
  const ends = [];
  const channel = new MessageChannel();
  channel.port1.onmessage = () => {
    const at = performance.now();
    const done = ends.shift();
    if (done === frame) frame = null;
    for (const note of done) note(at);
  };
  const inFrame = (time) => {
    if (frame !== null) return;
    frame = [];
    frame.time = time;
    ends.push(frame);
    channel.port2.postMessage(null);
  };
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) =>
    raf((time) => {
      inFrame(time);
      callback(time);
    });
  let shown = 0;
  // The answer's last block and the one before it, which may be the last of a part of
  // finished blocks.
  const lastBlocks = () => {
    const last = document.querySelector('.message[data-streaming] .answer-text')?.lastElementChild;
    const before = last?.previousElementSibling;
    return [last, before?.matches('.answer-part') ? before.lastElementChild : before];
  };
  const observer = new MutationObserver(() => {
    const top = Math.max(...lastBlocks().map((block) => highest(block?.textContent ?? '')));
    if (top <= shown) return;
    const from = shown + 1;
    shown = top;
    const note = (at, time) => {
      for (let n = from; n <= top; n += 1)
        if (!painted.has(n)) {
          painted.set(n, at);
          frameOf.set(n, time);
        }
    };
    const inThis = (current) => current.push((at) => note(at, current.time));
    if (frame !== null) inThis(frame);
    else
      raf((time) => {
        inFrame(time);
        inThis(frame);
      });
  });
  addEventListener('DOMContentLoaded', () =>
    observer.observe(document.body, { childList: true, subtree: true, characterData: true }),
  );
}

// What a trace event's own time counts as (the rest of a task is "other").
const KINDS = {
  FunctionCall: 'script',
  EvaluateScript: 'script',
  TimerFire: 'script',
  FireAnimationFrame: 'script',
  EventDispatch: 'script',
  UpdateLayoutTree: 'style',
  Layout: 'layout',
  PrePaint: 'paint',
  Paint: 'paint',
  Layerize: 'paint',
  Commit: 'paint',
  'IntersectionObserverController::computeIntersections': 'other',
};

// The renderer main thread's tasks between two user marks, with each event's own time (its
// duration less that of the events inside it) summed by kind.
function mainThreadTasks(trace) {
  const events = JSON.parse(trace.toString('utf8')).traceEvents;
  const main = events.find(
    (e) => e.ph === 'M' && e.name === 'thread_name' && e.args?.name === 'CrRendererMain',
  );
  const mark = (name) =>
    events.find((e) => e.name === name && e.cat?.includes('blink.user_timing'))?.ts;
  const start = mark('stream-start');
  const end = mark('stream-end');
  if (!main || start === undefined || end === undefined)
    throw new Error('the trace lacks the main thread or the marks');
  const spans = events
    .filter(
      (e) =>
        e.pid === main.pid && e.tid === main.tid && e.ph === 'X' && e.ts >= start && e.ts <= end,
    )
    .sort((a, b) => a.ts - b.ts || b.dur - a.dur);
  const tasks = [];
  const open = [];
  const own = new Map();
  for (const e of spans) {
    while (open.length > 0 && open.at(-1).ts + open.at(-1).dur <= e.ts) open.pop();
    const parent = open.at(-1);
    if (parent) own.set(parent, own.get(parent) - e.dur);
    own.set(e, e.dur);
    if (e.name === 'RunTask' && !open.some((o) => o.name === 'RunTask')) tasks.push(e);
    open.push(e);
  }
  const kinds = { script: 0, style: 0, layout: 0, paint: 0, other: 0 };
  for (const [e, time] of own) kinds[KINDS[e.name] ?? 'other'] += time / 1000;
  return { start, tasks, kinds };
}

// Main-thread time per delta: each task counts for the delta whose bytes arrived last before
// it started, and a network chunk that brought several deltas shares its time among them.
// Also the time per fixed window of one delta's length, for comparison.
function perDelta({ start, tasks }, arrivals, markAt) {
  const toTrace = (at) => start + (at - markAt) * 1000;
  const bounds = arrivals.map(([, at]) => toTrace(at));
  const share = arrivals.map(([top], i) =>
    Math.max(1, Math.round((top - (arrivals[i - 1]?.[0] ?? 0)) / WORDS_PER_DELTA)),
  );
  const sums = new Array(arrivals.length).fill(0);
  const width = DELTA_MS * 1000;
  const windows = new Array(Math.ceil((tasks.at(-1).ts - start) / width) + 1).fill(0);
  let k = -1;
  for (const task of tasks) {
    while (k + 1 < bounds.length && bounds[k + 1] <= task.ts) k += 1;
    if (k >= 0) sums[k] += task.dur / 1000;
    windows[Math.floor((task.ts - start) / width)] += task.dur / 1000;
  }
  const deltas = sums.flatMap((sum, i) => new Array(share[i]).fill(sum / share[i]));
  return { deltas, windows, longest: Math.max(0, ...tasks.map((t) => t.dur / 1000)) };
}

// The display's frame interval: the most common gap between the frames seen.
function frameInterval(times) {
  const sorted = [...new Set(times)].sort((a, b) => a - b);
  const gaps = sorted
    .slice(1)
    .map((t, i) => t - sorted[i])
    .filter((gap) => gap > 5 && gap < 25);
  return percentile(gaps, 50);
}

async function streamRun(page, browser, server, answer) {
  const deltas = deltasOf(answer);
  await page.locator('.session-new').click();
  await page.locator('.thread-empty').waitFor();
  await page.evaluate(() => {
    window.__stream.arrived.clear();
    window.__stream.painted.clear();
    window.__stream.frameOf.clear();
    performance.clearMarks();
  });
  await api(server, '/api/_test/chat/script', {
    interval_ms: DELTA_MS,
    events: deltas.map((delta) => ({ delta })),
  });
  await browser.startTracing(page, {
    categories: ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'blink.user_timing'],
  });
  await page.evaluate(() => performance.mark('stream-start'));
  await page.locator('.composer-input').fill('Длинный ответ, пожалуйста');
  await page.locator('.composer-input').press('Enter');
  await page.locator('.message.is-assistant .message-download').last().waitFor({ timeout: 60_000 });
  await page.evaluate(() => performance.mark('stream-end'));
  const trace = await browser.stopTracing();
  const { arrived, painted, frameOf, markAt } = await page.evaluate(() => ({
    arrived: [...window.__stream.arrived],
    painted: [...window.__stream.painted],
    frameOf: [...window.__stream.frameOf],
    markAt: performance.getEntriesByName('stream-start')[0].startTime,
  }));
  const paintedAt = new Map(painted);
  const frameAt = new Map(frameOf);
  // Each delta is known by its last word; the final one is painted by the finished render.
  const frames = arrived
    .filter(([n]) => paintedAt.has(n))
    .map(([n, at]) => ({ arrived: at, began: frameAt.get(n), painted: paintedAt.get(n) }));
  const main = mainThreadTasks(trace);
  const { deltas: perDeltaTimes, windows, longest } = perDelta(main, arrived, markAt);
  return {
    deltas: deltas.length,
    frames,
    perDelta: perDeltaTimes,
    windows,
    longest,
    kinds: main.kinds,
  };
}

async function longConversation(server) {
  const messages = [];
  const answer = markdownAnswer().slice(0, 1200);
  for (let i = 0; i < LONG_MESSAGES / 2; i += 1) {
    messages.push({ role: 'user', content: `Вопрос номер ${i + 1}: что с отчётом по ОГЭ?` });
    messages.push({ role: 'assistant', content: answer });
  }
  return api(server, '/api/_test/chat/sessions', {
    mode: 'chat',
    title: 'Двести сообщений',
    messages,
  });
}

// In the page: resolves at the end of the first frame that shows this many messages.
function armOpenProbe(count) {
  performance.clearResourceTimings();
  window.__open = new Promise((resolve) => {
    const check = () => {
      if (document.querySelectorAll('.thread > .message').length < count) return;
      observer.disconnect();
      requestAnimationFrame(() => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => resolve(performance.now());
        channel.port2.postMessage(null);
      });
    };
    const observer = new MutationObserver(check);
    observer.observe(document.body, { childList: true, subtree: true });
  });
}

async function openRun(page, session) {
  await page.locator('.session-new').click();
  await page.locator('.thread-empty').waitFor();
  await page.evaluate(armOpenProbe, THREAD_WINDOW);
  await page.locator('.session-open', { hasText: 'Двести сообщений' }).click();
  const open = await page.evaluate(async (id) => {
    const painted = await window.__open;
    const entry = performance
      .getEntriesByType('resource')
      .find((e) => new URL(e.name).pathname === `/api/chat/sessions/${id}`);
    return painted - entry.responseEnd;
  }, session.id);
  await page.evaluate(armOpenProbe, 2 * THREAD_WINDOW);
  const asked = await page.evaluate(() => performance.now());
  await page.locator('.thread').evaluate((box) => (box.scrollTop = 0));
  const earlier = (await page.evaluate(() => window.__open)) - asked;
  return { open, earlier };
}

async function main() {
  await requireBuild();
  const server = await startServer({ port: 0, key: KEY });
  const web = await startPageServer();
  const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: process.getuid?.() === 0 ? ['--no-sandbox'] : [],
  });
  try {
    const answer = markdownAnswer();
    const session = await longConversation(server);
    const context = await browser.newContext({
      viewport: { width: 1280, height: 820 },
      locale: 'ru-RU',
      timezoneId: 'Europe/Moscow',
    });
    const page = await context.newPage();
    await page.addInitScript(instrument);
    await signIn(page, web, server, KEY);
    await page.goto(`${web.url}/chat`);
    await page.locator('.session-new').waitFor();
    const streams = [];
    const opens = [];
    for (let i = 0; i < runs; i += 1) {
      streams.push(await streamRun(page, browser, server, answer));
      opens.push(await openRun(page, session));
    }
    const frames = streams.flatMap((s) => s.frames);
    const latencies = frames.map((f) => f.painted - f.arrived);
    const interval = frameInterval(frames.map((f) => f.began));
    const windows = streams.flatMap((s) => s.windows);
    const perDeltaTimes = streams.flatMap((s) => s.perDelta);
    const longest = Math.max(...streams.map((s) => s.longest));
    const ms = (v) => `${v.toFixed(1)} ms`;
    const verdict = (value, target) => (value < target ? 'met' : 'MISSED');
    const load = `load average ${loadavg()[0].toFixed(1)} on ${cpus().length} CPUs`;
    console.log(`Chat page in Chromium ${browser.version()}, headless, ${runs} runs, ${load}`);
    console.log(
      `answer: ${(Buffer.byteLength(answer) / 1024).toFixed(1)} KB Markdown in ${streams[0].deltas} deltas, one every ${DELTA_MS} ms; ${latencies.length} deltas timed`,
    );
    const row = (label, values, target, check = percentile(values, 95)) => [
      label,
      ms(percentile(values, 50)),
      ms(percentile(values, 95)),
      ms(Math.max(...values)),
      target === null ? '' : `< ${target} ms`,
      target === null ? '' : verdict(check, target),
    ];
    const opened = opens.map((o) => o.open);
    printColumns([
      ['figure', 'median', 'p95', 'max', 'target', ''],
      row('delta arrived → painted (p95)', latencies, 16),
      row(
        '  arrived → its frame began',
        frames.map((f) => Math.max(0, f.began - f.arrived)),
        null,
      ),
      row(
        '  then the page until painted',
        frames.map((f) => f.painted - Math.max(f.began, f.arrived)),
        null,
      ),
      row('main-thread time per delta (p95)', perDeltaTimes, 4),
      row('  the same per 20 ms of the stream', windows, null),
      ['longest task while streaming', '', '', ms(longest), '< 50 ms', verdict(longest, 50)],
      row('200 messages: answer → end painted', opened, 100, percentile(opened, 50)),
      row(
        '  then 16 earlier, scrolled up to',
        opens.map((o) => o.earlier),
        null,
      ),
    ]);
    const counted = streams.reduce((sum, s) => sum + s.perDelta.length, 0);
    const kinds = Object.keys(streams[0].kinds).map((kind) => {
      const total = streams.reduce((sum, s) => sum + s.kinds[kind], 0);
      return `${kind} ${(total / counted).toFixed(2)}`;
    });
    console.log(`main-thread time per delta by kind, mean in ms: ${kinds.join(', ')}`);
    // The first frame after an arrival begins less than one interval after it (a delta that
    // arrives just after a frame began waits almost an interval for the next); a frame that
    // begins later means one was skipped.
    const first = frames.filter((f) => f.began - f.arrived < interval).length;
    console.log(
      `painted in the first frame after arrival: ${((100 * first) / frames.length).toFixed(1)} % of deltas (frames every ${interval.toFixed(2)} ms)`,
    );
  } finally {
    await browser.close();
    await web.stop();
    await server.close();
  }
}

await main();
