// What the page benchmarks share: the built page served with the shell's route fallback,
// Chromium launched from the system, and signing in through the login page.
import { readFile, stat } from 'node:fs/promises';
import { createServer } from 'node:http';
import { dirname, extname, join, normalize, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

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

// The built page, with the route fallback the desktop shell has: a path without a file
// extension that names no file answers index.html.
export async function startPageServer() {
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

export async function requireBuild() {
  if (!(await stat(join(dist, 'index.html')).catch(() => null)))
    throw new Error('web/dist/index.html is missing: run `npm run build` in web first');
}

export function launchChromium() {
  return chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: process.getuid?.() === 0 ? ['--no-sandbox'] : [],
  });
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
