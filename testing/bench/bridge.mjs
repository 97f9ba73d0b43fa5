// Prints, side by side, the throughput of a 200 MB download directly, through the stand-in
// network daemon's CONNECT proxy alone (curl --proxytunnel), and through the peer bridge and
// that proxy; then the time of 1,000 small requests on the same three paths, each on a new
// connection and all on one kept-alive connection, and what the bridge adds.
// usage: node testing/bench/bridge.mjs [build folder, build/local by default]
// The build folder needs the targets bridge_host and standins
// (cmake --build build/local --target bridge_host standins). Uses the fixed ports 41641 and
// 8019, so nothing else of the project may be running.
import { execFile, spawn } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { connect, createServer as createTcpServer } from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { Worker } from 'node:worker_threads';

const here = dirname(fileURLToPath(import.meta.url));
const build = process.argv[2] ?? join(here, '..', '..', 'build', 'local');
const PROXY_PORT = 41641;
const BRIDGE_PORT = 8019;
const DOWNLOAD_BYTES = 200 * 1024 * 1024;
const DOWNLOAD_RUNS = 3;
const REQUESTS = 1000;
const WARM_UP = 50;

const bridgeHost = join(build, 'testing', 'bench', 'bridge_host');
const daemon = join(build, 'testing', 'standins', 'tailscaled');
for (const file of [bridgeHost, daemon]) {
  if (!existsSync(file)) {
    console.error(`${file} is missing: cmake --build ${build} --target bridge_host standins`);
    process.exit(2);
  }
}

function portIsFree(port) {
  return new Promise((resolve) => {
    const server = createTcpServer();
    server.once('error', () => resolve(false));
    server.listen(port, '127.0.0.1', () => server.close(() => resolve(true)));
  });
}

for (const port of [PROXY_PORT, BRIDGE_PORT]) {
  if (!(await portIsFree(port))) {
    console.error(`port ${port} is taken; stop the program or test that holds it`);
    process.exit(2);
  }
}

// The data server runs on its own thread, so the client below never waits for it.
const server = new Worker(
  `
  const { createServer } = require('node:http');
  const { parentPort, workerData } = require('node:worker_threads');
  const chunk = Buffer.alloc(1024 * 1024, 120);
  const server = createServer((req, res) => {
    if (req.url === '/big') {
      res.writeHead(200, { 'Content-Length': workerData.bytes, Connection: 'close' });
      let left = workerData.bytes / chunk.length;
      const pump = () => {
        while (left > 0) {
          left -= 1;
          if (!res.write(chunk)) return res.once('drain', pump);
        }
        res.end();
      };
      return pump();
    }
    res.writeHead(200, { 'Content-Length': 2 });
    res.end('ok');
  });
  server.listen(0, '127.0.0.1', () => parentPort.postMessage(server.address().port));`,
  { eval: true, workerData: { bytes: DOWNLOAD_BYTES } },
);
const serverPort = await new Promise((resolve) => server.once('message', resolve));

const folder = mkdtempSync(join(tmpdir(), 'morvessa-bridge-bench-'));
const socket = join(folder, 'socket');
const proxy = spawn(
  daemon,
  [
    '--tun=userspace-networking',
    '--no-logs-no-support',
    `--socket=${socket}`,
    `--state=${join(folder, 'state')}`,
    `--outbound-http-proxy-listen=127.0.0.1:${PROXY_PORT}`,
  ],
  { stdio: ['ignore', 'ignore', 'inherit'] },
);
const bridge = spawn(bridgeHost, ['127.0.0.1', String(serverPort)], {
  stdio: ['pipe', 'pipe', 'inherit'],
});
await new Promise((resolve, reject) => {
  bridge.stdout.once('data', resolve);
  bridge.once('exit', () => reject(new Error('the bridge did not start')));
});
while (await portIsFree(PROXY_PORT)) await new Promise((resolve) => setTimeout(resolve, 50));

function stop() {
  bridge.stdin.end();
  // The stand-in daemon ends when its socket goes away.
  rmSync(folder, { recursive: true, force: true });
  proxy.kill();
  server.terminate();
}

const target = `127.0.0.1:${serverPort}`;
const paths = {
  direct: { port: serverPort, curl: [`http://${target}/big`] },
  'proxy alone': {
    port: PROXY_PORT,
    connect: target,
    curl: ['--proxytunnel', '--proxy', `http://127.0.0.1:${PROXY_PORT}`, `http://${target}/big`],
  },
  'bridge + proxy': { port: BRIDGE_PORT, curl: [`http://127.0.0.1:${BRIDGE_PORT}/big`] },
};

// Bytes per second of one download with the real curl.
function download(args) {
  return new Promise((resolve, reject) => {
    execFile(
      'curl',
      [
        '--silent',
        '--show-error',
        '--fail',
        '--noproxy',
        '',
        '--output',
        '/dev/null',
        '--write-out',
        '%{size_download} %{speed_download}',
        ...args,
      ],
      (error, stdout) => {
        if (error) return reject(error);
        const [size, speed] = stdout.trim().split(' ').map(Number);
        if (size !== DOWNLOAD_BYTES) return reject(new Error(`downloaded ${size} bytes`));
        resolve(speed);
      },
    );
  });
}

// Milliseconds of one small request on a new connection: through a CONNECT first when
// `connectTo` is given, as curl --proxytunnel does.
function smallRequest(port, connectTo) {
  return new Promise((resolve, reject) => {
    const started = process.hrtime.bigint();
    const conn = connect(port, '127.0.0.1');
    conn.setNoDelay(true);
    let tunnelled = !connectTo;
    let received = '';
    const ask = () =>
      conn.write(`GET /small HTTP/1.1\r\nHost: ${target}\r\nConnection: close\r\n\r\n`);
    conn.on('connect', () => {
      if (connectTo) conn.write(`CONNECT ${connectTo} HTTP/1.1\r\nHost: ${connectTo}\r\n\r\n`);
      else ask();
    });
    conn.on('data', (data) => {
      received += data.toString('latin1');
      if (!tunnelled && received.includes('\r\n\r\n')) {
        if (!received.startsWith('HTTP/1.1 200'))
          return reject(new Error(`proxy answered ${received}`));
        tunnelled = true;
        received = '';
        ask();
      }
    });
    conn.on('error', reject);
    conn.on('close', () => {
      if (!received.startsWith('HTTP/1.1 200') || !received.endsWith('ok')) {
        return reject(new Error(`answer ${JSON.stringify(received)}`));
      }
      resolve(Number(process.hrtime.bigint() - started) / 1e6);
    });
  });
}

// Milliseconds of each of `count` small requests sent one after another on one kept-alive
// connection, as the web view sends most of its requests.
function keptAliveRequests(port, connectTo, count) {
  return new Promise((resolve, reject) => {
    const conn = connect(port, '127.0.0.1');
    conn.setNoDelay(true);
    const times = [];
    let tunnelled = !connectTo;
    let received = '';
    let started;
    const ask = () => {
      started = process.hrtime.bigint();
      conn.write(`GET /small HTTP/1.1\r\nHost: ${target}\r\n\r\n`);
    };
    conn.on('connect', () => {
      if (connectTo) conn.write(`CONNECT ${connectTo} HTTP/1.1\r\nHost: ${connectTo}\r\n\r\n`);
      else ask();
    });
    conn.on('data', (data) => {
      received += data.toString('latin1');
      if (!tunnelled) {
        if (!received.includes('\r\n\r\n')) return;
        if (!received.startsWith('HTTP/1.1 200'))
          return reject(new Error(`proxy answered ${received}`));
        tunnelled = true;
        received = '';
        return ask();
      }
      if (!received.endsWith('\r\n\r\nok')) return;
      if (!received.startsWith('HTTP/1.1 200'))
        return reject(new Error(`answer ${JSON.stringify(received)}`));
      times.push(Number(process.hrtime.bigint() - started) / 1e6);
      received = '';
      if (times.length < count) ask();
      else conn.end();
    });
    conn.on('error', reject);
    conn.on('close', () =>
      times.length === count ? resolve(times) : reject(new Error('connection closed early')),
    );
  });
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const mean = (values) => values.reduce((sum, value) => sum + value, 0) / values.length;

try {
  const throughput = {};
  for (const name of Object.keys(paths)) throughput[name] = [];
  // Paths take turns so that a slow moment of the machine does not favour one of them.
  for (let run = 0; run < DOWNLOAD_RUNS; run += 1) {
    for (const [name, path] of Object.entries(paths))
      throughput[name].push(await download(path.curl));
  }

  const times = {};
  for (const [name, path] of Object.entries(paths)) {
    times[name] = [];
    for (let i = 0; i < WARM_UP; i += 1) await smallRequest(path.port, path.connect);
  }
  for (let round = 0; round < REQUESTS / 100; round += 1) {
    for (const [name, path] of Object.entries(paths)) {
      for (let i = 0; i < 100; i += 1)
        times[name].push(await smallRequest(path.port, path.connect));
    }
  }

  const kept = {};
  for (const [name, path] of Object.entries(paths)) {
    kept[name] = (await keptAliveRequests(path.port, path.connect, WARM_UP + REQUESTS)).slice(
      WARM_UP,
    );
  }

  const proxyRate = median(throughput['proxy alone']);
  console.log(
    `Download of ${DOWNLOAD_BYTES / 1024 / 1024} MB, median of ${DOWNLOAD_RUNS} runs (curl):`,
  );
  for (const name of Object.keys(paths)) {
    const rate = median(throughput[name]);
    console.log(
      `  ${name.padEnd(15)} ${(rate / 1e6).toFixed(0).padStart(6)} MB/s   ${(rate / proxyRate).toFixed(2)} of the proxy alone`,
    );
  }
  console.log(`${REQUESTS} small requests, each on a new connection (ms per request):`);
  for (const name of Object.keys(paths)) {
    console.log(
      `  ${name.padEnd(15)} mean ${mean(times[name]).toFixed(3)}   median ${median(times[name]).toFixed(3)}`,
    );
  }
  console.log(
    `${REQUESTS} small requests one after another on one kept-alive connection (ms per request):`,
  );
  for (const name of Object.keys(paths)) {
    console.log(
      `  ${name.padEnd(15)} mean ${mean(kept[name]).toFixed(3)}   median ${median(kept[name]).toFixed(3)}`,
    );
  }
  const added = (set, base) => mean(set['bridge + proxy']) - mean(set[base]);
  console.log(
    `Added by the bridge over the proxy alone: ${added(times, 'proxy alone').toFixed(3)} ms per request on new ` +
      `connections, ${added(kept, 'proxy alone').toFixed(3)} ms on a kept-alive one ` +
      `(over a direct connection: ${added(times, 'direct').toFixed(3)} and ${added(kept, 'direct').toFixed(3)} ms)`,
  );
  console.log(
    `Targets: bridge at least 0.90 of the proxy alone: ${(median(throughput['bridge + proxy']) / proxyRate).toFixed(2)}; ` +
      `under 0.200 ms added per request: ${added(times, 'proxy alone').toFixed(3)} (new connections), ` +
      `${added(kept, 'proxy alone').toFixed(3)} (kept alive)`,
  );
} finally {
  stop();
}
