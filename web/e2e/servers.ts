// The two servers of an end-to-end run: the built page on one loopback port and the sample
// assistant server on another. The assistant server can be stopped and started again on the
// same port with its state intact, which is how a test takes the page offline.
import { readFile, stat } from 'node:fs/promises';
import { createServer, type IncomingMessage, type Server, type ServerResponse } from 'node:http';
import type { AddressInfo } from 'node:net';
import { dirname, extname, join, normalize, sep } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');

const TYPES: Record<string, string> = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.woff2': 'font/woff2',
};

function listen(server: Server, port = 0): Promise<number> {
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      server.off('error', reject);
      resolve((server.address() as AddressInfo).port);
    });
  });
}

function close(server: Server): Promise<void> {
  return new Promise((resolve) => {
    server.closeAllConnections();
    server.close(() => resolve());
  });
}

export interface PageServer {
  url: string;
  stop: () => Promise<void>;
}

/**
 * Serves the built page with the route fallback the desktop shell also has. Requests under
 * /api get no HTTP answer at all: the page must never mistake this server for the assistant.
 */
export async function startPageServer(dist: string): Promise<PageServer> {
  const server = createServer((req: IncomingMessage, res: ServerResponse) => {
    const path = decodeURIComponent(new URL(req.url ?? '/', 'http://x').pathname);
    if (path.startsWith('/api')) {
      req.socket.destroy();
      return;
    }
    const file = normalize(join(dist, path));
    if (!file.startsWith(dist + sep) && file !== dist) {
      res.writeHead(400).end();
      return;
    }
    void (async () => {
      let target = file;
      const info = await stat(target).catch(() => null);
      if (!info?.isFile()) {
        if (extname(path)) {
          res.writeHead(404).end();
          return;
        }
        target = join(dist, 'index.html');
      }
      const body = await readFile(target);
      res.writeHead(200, {
        'Content-Type': TYPES[extname(target)] ?? 'application/octet-stream',
        'Cache-Control': 'no-store',
      });
      res.end(body);
    })().catch(() => res.destroy());
  });
  const port = await listen(server);
  return { url: `http://127.0.0.1:${port}`, stop: () => close(server) };
}

export interface AssistantServer {
  url: string;
  key: string;
  /** Refuses every connection until started again. */
  stop: () => Promise<void>;
  start: () => Promise<void>;
}

interface SampleApp {
  server: Server;
}

export async function startAssistantServer(
  key = 'e2e-key-0123456789abcdef',
): Promise<AssistantServer> {
  const module = pathToFileURL(join(root, 'sample-server', 'app.mjs')).href;
  const { createApp } = (await import(module)) as { createApp: (o: { key: string }) => SampleApp };
  const { server } = createApp({ key });
  const port = await listen(server);
  return {
    url: `http://127.0.0.1:${port}`,
    key,
    stop: () => close(server),
    start: async () => {
      await listen(server, port);
    },
  };
}
