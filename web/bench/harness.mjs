// What the page benchmarks share: the built page served with the shell's route fallback, the
// sample server's sign-in, a probe that times "answer arrived → change painted", and the table.
// "Painted" is the end of the first frame after the change: a MutationObserver sees the change
// committed, a requestAnimationFrame waits for that frame, and a message posted from it runs
// once the frame's style, layout and paint are done. Arrival times are the Resource Timing
// responseEnd of the requests, so network and server time are left out.
import { readFile, stat } from 'node:fs/promises';
import { createServer } from 'node:http';
import { cpus, loadavg } from 'node:os';
import { dirname, extname, join, normalize, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

export const dist = join(dirname(fileURLToPath(import.meta.url)), '..', 'dist');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.woff2': 'font/woff2',
};

function listen(server) {
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => resolve(`http://127.0.0.1:${server.address().port}`));
  });
}

export async function requireBuild() {
  if (!(await stat(join(dist, 'index.html')).catch(() => null)))
    throw new Error('web/dist/index.html is missing: run `npm run build` in web first');
}

// The built page, with the route fallback the desktop shell has: a path without a file
// extension that names no file answers index.html.
export async function startPageServer() {
  const server = createServer(async (req, res) => {
    try {
      const path = decodeURIComponent(new URL(req.url ?? '/', 'http://x').pathname);
      let file = normalize(join(dist, path));
      if (!file.startsWith(dist + sep) && file !== dist) return res.writeHead(400).end();
      if (!(await stat(file).catch(() => null))?.isFile()) {
        if (extname(path))
          return res.writeHead(404, { 'Content-Type': 'text/plain' }).end('Not found');
        file = join(dist, 'index.html');
      }
      res.writeHead(200, {
        'Content-Type': TYPES[extname(file)] ?? 'application/octet-stream',
        'Cache-Control': 'no-store',
      });
      res.end(await readFile(file));
    } catch {
      res.destroy();
    }
  });
  const url = await listen(server);
  return {
    url,
    stop: () => new Promise((done) => (server.closeAllConnections(), server.close(done))),
  };
}

export async function signIn(page, web, server, key) {
  await page.goto(`${web.url}/`);
  await page.getByPlaceholder('Ключ доступа').waitFor();
  const other = page.getByRole('button', { name: 'Указать другой сервер' });
  if (await other.isVisible()) await other.click();
  await page.getByPlaceholder('http://localhost:8000').fill(server.url);
  await page.getByPlaceholder('Ключ доступа').fill(key);
  await page.getByRole('button', { name: 'Войти' }).click();
  await page.getByRole('heading', { level: 1, name: 'Сводка' }).waitFor();
}

// Lets the page finish what the last step started (requests, effects, timers) before the next.
export const settle = (page) => page.waitForTimeout(500);

// In the page: resolves at the end of the first frame painted once `selector` matches at
// least `count` elements (checked now and on every DOM change).
export function armCountProbe({ selector, count, attributes = false }) {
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
    observer.observe(document.body, { childList: true, subtree: true, attributes });
    check();
  });
}

// In the page: the probe's result, with the latest arrival among the answers it waited for
// (each named by its path and the start of its query).
export async function probeResult(answers) {
  const timeout = new Promise((_, reject) =>
    setTimeout(() => reject(new Error('the page never got there')), 30_000),
  );
  const { committed, painted } = await Promise.race([window.__probe, timeout]);
  const ends = answers.map(({ path, query }) => {
    const found = performance.getEntriesByType('resource').filter((entry) => {
      const url = new URL(entry.name);
      return url.pathname === path && url.search.slice(1).startsWith(query);
    });
    return found.length > 0 ? Math.max(...found.map((entry) => entry.responseEnd)) : NaN;
  });
  if (ends.some((end) => Number.isNaN(end) || end > committed))
    throw new Error(`no answer before the change for ${JSON.stringify(answers)}`);
  return { arrived: Math.max(-Infinity, ...ends), committed, painted };
}

export async function memory(cdp) {
  await cdp.send('HeapProfiler.collectGarbage');
  const { metrics } = await cdp.send('Performance.getMetrics');
  const value = (name) => metrics.find((metric) => metric.name === name)?.value ?? NaN;
  return { heap: value('JSHeapUsedSize'), nodes: value('Nodes') };
}

function stats(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return { median: sorted[Math.floor(sorted.length / 2)], min: sorted[0], max: sorted.at(-1) };
}

export const ms = (v) => `${v.toFixed(1)} ms`;

/**
 * Prints one line per figure: its median over the runs, the range, and whether the median
 * meets the target. `rows` are [label, key, format, target, unit, below] where `below` says
 * the figure must stay under the target (else over it).
 */
export function printTable(title, results, rows) {
  const lines = rows.map(([label, key, format, target, unit = 'ms', below = true]) => {
    const { median, min, max } = stats(results.map((run) => run[key]));
    const met = below ? median < target : median >= target;
    return [
      label,
      format(median),
      `${format(min)} … ${format(max)}`,
      target === null ? '' : `${below ? '<' : '≥'} ${target} ${unit}`,
      target === null ? '' : met ? 'met' : 'MISSED',
    ];
  });
  const load = `load average ${loadavg()[0].toFixed(1)} on ${cpus().length} CPUs`;
  console.log(`${title}, headless, ${results.length} runs, ${load}`);
  printColumns([['figure', 'median', 'min … max', 'target', ''], ...lines]);
}

/** Prints rows of text cells as columns: the first left-aligned, the others right-aligned. */
export function printColumns(rows) {
  const widths = rows[0].map((_, i) => Math.max(...rows.map((line) => line[i].length)));
  for (const line of rows)
    console.log(
      line
        .map((cell, i) => (i === 0 ? cell.padEnd(widths[i]) : cell.padStart(widths[i])))
        .join('  ')
        .trimEnd(),
    );
}

/** The value at percentile `p` (0–100) of `values`, nearest rank. */
export function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
}
