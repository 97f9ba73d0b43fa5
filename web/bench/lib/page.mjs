// What the page benchmarks share: the built page served with the shell's route fallback, a
// sample server with a key of their own, signing in, and the table of figures they print.
import { readFile, stat } from 'node:fs/promises';
import { createServer } from 'node:http';
import { cpus, loadavg } from 'node:os';
import { dirname, extname, join, normalize, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = dirname(fileURLToPath(import.meta.url));
export const dist = join(here, '..', '..', 'dist');
export const KEY = 'bench-key-0123456789abcdef';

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

// The built page, with the route fallback the desktop shell has: a path without a file
// extension that names no file answers index.html.
export async function startPageServer() {
  if (!(await stat(join(dist, 'index.html')).catch(() => null)))
    throw new Error('web/dist/index.html is missing: run `npm run build` in web first');
  const server = createServer(async (req, res) => {
    try {
      const path = decodeURIComponent(new URL(req.url ?? '/', 'http://x').pathname);
      let file = normalize(join(dist, path));
      if (!file.startsWith(dist + sep) && file !== dist) return res.writeHead(400).end();
      if (!(await stat(file).catch(() => null))?.isFile()) {
        if (extname(path)) return res.writeHead(404).end();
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

/** One call to the sample server; a body makes it a POST. */
export async function api(server, path, body) {
  const response = await fetch(`${server.url}${path}`, {
    method: body === undefined ? 'GET' : 'POST',
    headers: { Authorization: `Bearer ${KEY}`, 'Content-Type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  if (!response.ok) throw new Error(`${path}: ${response.status} ${await response.text()}`);
  return response.json();
}

export function launchChromium() {
  return chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: process.getuid?.() === 0 ? ['--no-sandbox'] : [],
  });
}

export async function signIn(page, web, server) {
  await page.goto(`${web.url}/`);
  await page.getByPlaceholder('Ключ доступа').waitFor();
  const other = page.getByRole('button', { name: 'Указать другой сервер' });
  if (await other.isVisible()) await other.click();
  await page.getByPlaceholder('http://localhost:8000').fill(server.url);
  await page.getByPlaceholder('Ключ доступа').fill(KEY);
  await page.getByRole('button', { name: 'Войти' }).click();
  await page.getByRole('heading', { level: 1, name: 'Сводка' }).waitFor();
}

function stats(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return { median: sorted[Math.floor(sorted.length / 2)], min: sorted[0], max: sorted.at(-1) };
}

/**
 * Prints one line per figure: its median over the runs, the spread, and the target with
 * "met" or "MISSED" when it has one. Rows are [label, key, format, target in ms or null].
 */
export function printTable(title, results, rows) {
  const lines = rows.map(([label, key, format, target]) => {
    const { median, min, max } = stats(results.map((run) => run[key]));
    const verdict = target === null ? '' : median < target ? 'met' : 'MISSED';
    return [
      label,
      format(median),
      `${format(min)} … ${format(max)}`,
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
  console.log(`${title}, headless, ${results.length} runs, ${load}`);
  console.log(show(head));
  for (const line of lines) console.log(show(line));
}
