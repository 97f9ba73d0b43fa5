// Prints what the program costs while nothing happens on screen, side by side with a bare
// WebKitGTK window showing the same page build: CPU seconds per minute over the process tree
// and PSS on the login page, on the summary and on the mail list (both with the sample
// server's jobs running), and the time from start to the login page's content settled.
// usage: xvfb-run -a -s "-screen 0 1600x1000x24" node testing/bench/idle.mjs \
//          [build folder, build/dev by default] [seconds measured per state, 60 by default]
import { spawn } from 'node:child_process';
import { createServer } from 'node:http';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { startServer } from '../../sample-server/app.mjs';
import { startSessionBus, testEnvironment } from '../e2e/lib/desktop.mjs';
import { cpuSeconds, memoryByProcess, privateKb, processTree, pssKb } from './processes.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const build = process.argv[2] ?? join(here, '..', '..', 'build', 'dev');
const seconds = Number(process.argv[3] ?? 60);
const SETTLE_MS = 10_000;
const bench = join(build, 'testing', 'bench');
const subjects = {
  program: [join(bench, 'morvessa_login_page')],
  bare: [join(bench, 'bare_window'), join(bench, 'login_page')],
};
const oneLinePage = [join(bench, 'bare_window'), join(here, 'page')];
const STARTUP_RUNS = 5;
const states = {
  login: null,
  summary: '/',
  'mail list': '/mail',
};

// The page's probe asks for its set-up and reports its frames here (instrument_page.mjs).
let setup = {};
let waiting = {};
const probe = createServer((request, response) => {
  const url = new URL(request.url, 'http://127.0.0.1');
  response.setHeader('Access-Control-Allow-Origin', '*');
  if (url.pathname === '/setup') {
    response.setHeader('Content-Type', 'application/json');
    response.end(JSON.stringify(setup));
    return;
  }
  waiting[url.pathname.slice(1)]?.(url.searchParams);
  response.end();
});
await new Promise((resolve) => probe.listen(39217, '127.0.0.1', resolve));

function next(name, timeoutMs = 30_000) {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`no ${name} report`)), timeoutMs);
    waiting[name] = (params) => {
      clearTimeout(timer);
      resolve(params);
    };
  });
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Starts `argv` in a fresh home folder and session bus, signed in to a fresh sample server on
// `path` (or on the login page when `path` is null), and runs `body` once it rendered.
async function withSubject(argv, path, body) {
  const key = 'bench-key';
  // The jobs of the demo data run for the first half hour after the server starts.
  const server = path === null ? null : await startServer({ port: 0, key });
  setup =
    server === null
      ? {}
      : {
          storage: { morvessa_api: `http://127.0.0.1:${server.port}`, morvessa_token: key },
          path,
        };
  waiting = {};
  const bus = startSessionBus();
  const box = testEnvironment(bus);
  const rendered = next('rendered');
  const settled = next('settled', 60_000);
  // The one-line page never reports it.
  settled.catch(() => {});
  const start = Date.now();
  const child = spawn(argv[0], argv.slice(1), { env: box.env, stdio: 'ignore' });
  try {
    await rendered;
    return await body({ child, start, settled, renderedMs: Date.now() - start });
  } finally {
    child.kill();
    await new Promise((r) => child.on('exit', r));
    bus.stop();
    box.cleanup();
    await server?.close();
  }
}

async function idleCost(argv, path) {
  return withSubject(argv, path, async ({ child, settled }) => {
    await settled;
    await sleep(SETTLE_MS);
    const before = cpuSeconds(processTree(child.pid));
    await sleep(seconds * 1000);
    const after = cpuSeconds(processTree(child.pid));
    let spent = 0;
    for (const [pid, total] of after) spent += total - (before.get(pid) ?? 0);
    const tree = processTree(child.pid);
    return {
      cpuPerMinute: (spent * 60) / seconds,
      pss: pssKb(tree) / 1024,
      private: privateKb(tree) / 1024,
      processes: memoryByProcess(tree),
    };
  });
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const startup = { program: [], bare: [], oneLine: [] };
for (let i = 0; i < STARTUP_RUNS; i++) {
  for (const subject of ['program', 'bare']) {
    startup[subject].push(
      await withSubject(
        subjects[subject],
        null,
        async ({ start, settled }) => Number((await settled).get('at')) - start,
      ),
    );
  }
  startup.oneLine.push(await withSubject(oneLinePage, null, async ({ renderedMs }) => renderedMs));
}

const results = {};
for (const [state, path] of Object.entries(states)) {
  for (const [subject, argv] of Object.entries(subjects)) {
    results[`${state}|${subject}`] = await idleCost(argv, path);
  }
}
probe.close();

console.log(
  `each state measured for ${seconds} s, ${SETTLE_MS / 1000} s after its content settled; ` +
    '"bare" is a plain WebKitGTK window with the same page build',
);
console.log(
  'figure'.padEnd(36),
  'program'.padStart(9),
  'bare'.padStart(9),
  'ratio'.padStart(7),
  'target'.padStart(9),
);
const row = (label, state, key, digits, target) => {
  const program = results[`${state}|program`][key];
  const bare = results[`${state}|bare`][key];
  console.log(
    label.padEnd(36),
    program.toFixed(digits).padStart(9),
    bare.toFixed(digits).padStart(9),
    (program / bare).toFixed(2).padStart(7),
    target.padStart(9),
  );
};
const settledProgram = median(startup.program);
console.log(
  `start to the login page's content settled, median of ${STARTUP_RUNS} (ms):`,
  `program ${settledProgram.toFixed(0)},`,
  `bare ${median(startup.bare).toFixed(0)} (${(settledProgram / median(startup.bare)).toFixed(2)}×),`,
  `bare with the one-line page, first frame ${median(startup.oneLine).toFixed(0)}`,
  `(${(settledProgram / median(startup.oneLine)).toFixed(2)}×; target ≤ 1.15×)`,
);
for (const state of Object.keys(states)) {
  row(`${state}: CPU (s per minute)`, state, 'cpuPerMinute', 2, '< 1 s');
  row(`${state}: PSS (MiB)`, state, 'pss', 0, state === 'mail list' ? '< 250' : '');
  row(`${state}: private memory (MiB)`, state, 'private', 0, '');
}
const mib = (kb) => (kb / 1024).toFixed(0).padStart(5);
console.log(
  '\nPSS by process at the end of each state (MiB): total = anonymous + files + shared memory; private',
);
for (const state of Object.keys(states)) {
  for (const subject of Object.keys(subjects)) {
    for (const p of results[`${state}|${subject}`].processes) {
      console.log(
        `${state}, ${subject}:`.padEnd(22),
        p.name.padEnd(16),
        `${mib(p.pss)} = ${mib(p.anon)} + ${mib(p.file)} + ${mib(p.shmem)};${mib(p.private)}`,
      );
    }
  }
}
