// Prints how fast the built context page renders its correspondence corpus in Chromium:
//   - rows: from the moment a corpus page of 50 documents has arrived to the frame in which
//     the 50 rows are painted (the page asks for 20; the benchmark widens the answer to 50);
//   - document: from the moment a 200 KB document (its letters as Markdown, with tables and
//     headings, and its observations) has arrived to the frame in which it is painted, and
//     from the click that unfolds its source letters to the frame in which they are painted.
// "Painted" is the end of the first frame after the change: a MutationObserver sees the DOM
// committed, a requestAnimationFrame waits for that frame, and a message posted from it runs
// once style, layout and paint are done. Arrival is the Resource Timing responseEnd.
//
// usage: (cd web && npm run build) && node web/bench/context.mjs [runs, 7 by default]
import { readFile, stat } from 'node:fs/promises';
import { createServer } from 'node:http';
import { cpus, loadavg } from 'node:os';
import { dirname, extname, join, normalize, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { startServer } from '../../sample-server/app.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const dist = join(here, '..', 'dist');
const runs = Number(process.argv[2] ?? 7);
const KEY = 'bench-key-0123456789abcdef';
const ROWS = 50;
const DOCUMENT_BYTES = 200 * 1024;

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.svg': 'image/svg+xml',
};

async function startPageServer() {
  const server = createServer(async (req, res) => {
    try {
      const path = decodeURIComponent(new URL(req.url ?? '/', 'http://x').pathname);
      let file = normalize(join(dist, path));
      if (!file.startsWith(dist + sep) && file !== dist) return res.writeHead(400).end();
      if (!(await stat(file).catch(() => null))?.isFile()) {
        if (extname(path)) return res.writeHead(404).end();
        file = join(dist, 'index.html');
      }
      res.writeHead(200, { 'Content-Type': TYPES[extname(file)] ?? 'application/octet-stream' });
      res.end(await readFile(file));
    } catch {
      res.destroy();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}`,
    stop: () => new Promise((done) => (server.closeAllConnections(), server.close(done))),
  };
}

// A long thread as the corpus renders it: letters with paragraphs, lists and tables.
function longThread() {
  const parts = ['# Переписка с управлением образования за учебный год'];
  for (let i = 1; Buffer.byteLength(parts.join('\n\n')) < DOCUMENT_BYTES; i += 1) {
    parts.push(
      `## ${i}. Входящее · Н. Ковалёва <n.kovaleva@uo-zarechny.ru> · 2026-0${(i % 9) + 1}-12T10:00:00+03:00`,
      `[Открыть письмо](/mail/00000000-0000-5000-8000-${String(i).padStart(12, '0')})`,
      `Уважаемая Елена Сергеевна! Направляем **график** проведения пробных экзаменов, письмо № ${i}. ` +
        'Просим до пятницы подтвердить списки участников и назначить ответственных за аудитории. '.repeat(
          3,
        ),
      '- пункт проведения: гимназия № 12\n- начало: 10:00\n- продолжительность: 235 минут',
      '| Класс | Предмет | Аудитория | Ответственный |\n|---|---|---|---|\n' +
        Array.from(
          { length: 6 },
          (_, r) => `| 9${'АБВГДЕ'[r]} | Математика | ${200 + r} | Учитель ${r + 1} |`,
        ).join('\n'),
    );
  }
  return parts.join('\n\n');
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

// In the page: resolves at the end of the first frame painted once `selector` matches `count`
// elements (checked now and on every DOM change).
function armProbe({ selector, count }) {
  performance.clearResourceTimings();
  window.__probe = new Promise((resolve) => {
    let done = false;
    const finish = () => {
      done = true;
      observer.disconnect();
      const committed = performance.now();
      requestAnimationFrame(() => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => resolve({ committed, painted: performance.now() });
        channel.port2.postMessage(null);
      });
    };
    const check = () => !done && document.querySelectorAll(selector).length >= count && finish();
    const observer = new MutationObserver(check);
    observer.observe(document.body, { childList: true, subtree: true, attributes: true });
    check();
  });
}

// In the page: the probe's result and the arrival of the last answer whose path starts so.
async function probeResult(path) {
  const timeout = new Promise((_, reject) =>
    setTimeout(() => reject(new Error('the page never got there')), 30_000),
  );
  const { committed, painted } = await Promise.race([window.__probe, timeout]);
  const ends = performance
    .getEntriesByType('resource')
    .filter((entry) => path === null || new URL(entry.name).pathname === path)
    .map((entry) => entry.responseEnd)
    .filter((end) => end <= committed);
  const arrived = path === null ? committed : Math.max(...ends);
  if (!Number.isFinite(arrived)) throw new Error(`no answer for ${path} before the change`);
  return { arrived, committed, painted };
}

async function measure(page, probe, act, path) {
  await page.evaluate(armProbe, probe);
  await act();
  const { arrived, painted } = await page.evaluate(probeResult, path);
  return painted - arrived;
}

const settle = (page) => page.waitForTimeout(400);

async function oneRun(page, web, documentId) {
  await page.goto(`${web.url}/`);
  await page.getByRole('heading', { level: 1, name: 'Сводка' }).waitFor();
  await settle(page);
  const rows = await measure(
    page,
    { selector: '.ctx-rows .ctx-row', count: ROWS },
    () => page.locator('aside a[href="/context"]').click(),
    '/api/context/corpus',
  );
  await settle(page);
  const opened = await measure(
    page,
    { selector: 'article.ctx-document .ctx-markdown table', count: 1 },
    () => page.locator(`.ctx-rows .ctx-row`).first().click(),
    `/api/context/corpus/${documentId}`,
  );
  await settle(page);
  await page.evaluate(armProbe, { selector: '.ctx-source .ctx-markdown table', count: 1 });
  // From the click event itself: Playwright first waits for the page to stop scrolling.
  await page.evaluate(() => {
    addEventListener('click', (event) => (window.__clickedAt = event.timeStamp), {
      capture: true,
      once: true,
    });
  });
  await page.locator('.ctx-source > summary').click();
  const { painted } = await page.evaluate(probeResult, null);
  const unfolded = painted - (await page.evaluate(() => window.__clickedAt));
  return { rows, opened, unfolded };
}

function stats(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return { median: sorted[Math.floor(sorted.length / 2)], min: sorted[0], max: sorted.at(-1) };
}

function printTable(results, browser, size) {
  const rows = [
    [`corpus page, ${ROWS} documents: answer → painted`, 'rows', 50],
    [`document of ${Math.round(size / 1024)} KB: answer → painted`, 'opened', 100],
    ['its source letters: click → painted', 'unfolded', null],
  ];
  const lines = rows.map(([label, key, target]) => {
    const { median, min, max } = stats(results.map((run) => run[key]));
    const verdict = target === null ? '' : median < target ? 'met' : 'MISSED';
    return [
      label,
      `${median.toFixed(1)} ms`,
      `${min.toFixed(1)} … ${max.toFixed(1)} ms`,
      target ? `< ${target} ms` : '',
      verdict,
    ];
  });
  const head = ['figure', 'median', 'min … max', 'target', ''];
  const widths = head.map((_, i) => Math.max(...[head, ...lines].map((line) => line[i].length)));
  const show = (line) =>
    line
      .map((cell, i) => (i === 0 ? cell.padEnd(widths[i]) : cell.padStart(widths[i])))
      .join('  ')
      .trimEnd();
  const load = `load average ${loadavg()[0].toFixed(1)} on ${cpus().length} CPUs`;
  console.log(`Context page in ${browser}, headless, ${results.length} runs, ${load}`);
  console.log(show(head));
  for (const line of lines) console.log(show(line));
}

async function main() {
  if (!(await stat(join(dist, 'index.html')).catch(() => null)))
    throw new Error('web/dist/index.html is missing: run `npm run build` in web first');
  const server = await startServer({ port: 0, key: KEY });
  const web = await startPageServer();
  const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: process.getuid?.() === 0 ? ['--no-sandbox'] : [],
  });
  try {
    // Enough documents in the eligible queue for a full page of 50, the large one first.
    for (let i = 0; i < ROWS; i += 1) {
      await api(server, '/api/_test/context/corpus', {
        title: `Консультация по расписанию (${i + 1})`,
        analysis: '- Короткая переписка.',
      });
    }
    const markdown = longThread();
    const document = await api(server, '/api/_test/context/corpus', {
      title: 'Большая переписка с управлением образования',
      markdown,
      analysis: markdown.slice(0, 8000),
    });
    const context = await browser.newContext({
      viewport: { width: 1280, height: 820 },
      locale: 'ru-RU',
      timezoneId: 'Europe/Moscow',
    });
    await context.addInitScript(
      ([address, key]) => {
        localStorage.setItem('morvessa_api', address);
        localStorage.setItem('morvessa_token', key);
        performance.setResourceTimingBufferSize(100_000);
      },
      [server.url, KEY],
    );
    const page = await context.newPage();
    // The page asks for 20 documents at a time; the figure is for a page of 50.
    await page.route(/\/api\/context\/corpus\?/, (route) =>
      route.continue({ url: route.request().url().replace('limit=20', `limit=${ROWS}`) }),
    );
    const results = [];
    for (let i = 0; i < runs; i += 1) results.push(await oneRun(page, web, document.id));
    printTable(results, `Chromium ${browser.version()}`, Buffer.byteLength(markdown));
  } finally {
    await browser.close();
    await web.stop();
    await server.close();
  }
}

await main();
