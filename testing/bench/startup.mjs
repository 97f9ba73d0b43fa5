// Prints, side by side, the program and a bare WebKitGTK window loading the same one-line
// page: time from process start to the first frame, PSS of the process and its WebKit
// children once loaded, and the mean round trip of one call into native code.
// usage: xvfb-run -a node testing/bench/startup.mjs [build folder, build/local by default] [runs]
import { spawn } from 'node:child_process';
import { createServer } from 'node:http';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { startSessionBus, testEnvironment } from '../e2e/lib/desktop.mjs';
import { processTree, pssKb } from './processes.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const build = process.argv[2] ?? join(here, '..', '..', 'build', 'local');
const runs = Number(process.argv[3] ?? 5);
const bench = join(build, 'testing', 'bench');
const subjects = {
  program: [join(bench, 'morvessa_one_line_page')],
  bare: [join(bench, 'bare_window'), join(here, 'page')],
  'program, login page': [join(bench, 'morvessa_login_page')],
  'bare, login page': [join(bench, 'bare_window'), join(bench, 'login_page')],
};

let waiting = {};
const server = createServer((request, response) => {
  const url = new URL(request.url, 'http://127.0.0.1');
  waiting[url.pathname.slice(1)]?.(url.searchParams);
  response.setHeader('Access-Control-Allow-Origin', '*');
  response.end();
});
await new Promise((resolve) => server.listen(39217, '127.0.0.1', resolve));

function next(name, timeoutMs = 30000) {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`no ${name} report`)), timeoutMs);
    waiting[name] = (params) => {
      clearTimeout(timer);
      resolve(params);
    };
  });
}

async function measure(argv, env, withRoundTrip) {
  waiting = {};
  const rendered = next('rendered');
  const roundtrip = withRoundTrip
    ? next('roundtrip')
    : Promise.resolve(new URLSearchParams('ms=NaN'));
  const start = performance.now();
  const child = spawn(argv[0], argv.slice(1), { env, stdio: 'ignore' });
  await rendered;
  const startup = performance.now() - start;
  const trip = Number((await roundtrip).get('ms'));
  await new Promise((r) => setTimeout(r, 1000));
  const pss = pssKb(processTree(child.pid));
  child.kill();
  await new Promise((r) => child.on('exit', r));
  return { startup, pss, trip };
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const results = Object.fromEntries(Object.keys(subjects).map((name) => [name, []]));
for (let i = 0; i < runs; i++) {
  for (const [name, argv] of Object.entries(subjects)) {
    const bus = startSessionBus();
    const box = testEnvironment(bus);
    results[name].push(await measure(argv, box.env, !name.includes('login')));
    bus.stop();
    box.cleanup();
  }
}
server.close();

const figure = (name, key) => median(results[name].map((r) => r[key]));
const rows = [
  ['one-line page: first frame (ms)', 'program', 'bare', 'startup', 1.15],
  ['one-line page: PSS (MB)', 'program', 'bare', 'pss', 1.15],
  ['one-line page: round trip (ms)', 'program', 'bare', 'trip', 1.2],
  ['login page: first frame (ms)', 'program, login page', 'bare, login page', 'startup', 1.1],
  ['login page: PSS (MB)', 'program, login page', 'bare, login page', 'pss', 1.15],
];
console.log(`median of ${runs} runs each; "bare" is a plain WebKitGTK window with the same page`);
console.log(
  'figure'.padEnd(34),
  'program'.padStart(10),
  'bare'.padStart(10),
  'ratio'.padStart(8),
  'target'.padStart(8),
);
for (const [label, ours, theirs, key, target] of rows) {
  const scale = key === 'pss' ? 1 / 1024 : 1;
  const program = figure(ours, key) * scale;
  const bare = figure(theirs, key) * scale;
  console.log(
    label.padEnd(34),
    program.toFixed(key === 'trip' ? 3 : 1).padStart(10),
    bare.toFixed(key === 'trip' ? 3 : 1).padStart(10),
    (program / bare).toFixed(2).padStart(8),
    `≤ ${target}`.padStart(8),
  );
}
