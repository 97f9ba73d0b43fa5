// Prints the background worker's CPU figures against the sample server.
// usage: node testing/bench/worker.mjs [build folder] [idle seconds]
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { startServer } from '../../sample-server/app.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const build = process.argv[2] ?? join(here, '..', '..', 'build', 'local');
const idle = process.argv[3] ?? '120';
const key = 'bench-key';
const server = await startServer({ port: 0, key });
const address = `http://127.0.0.1:${server.port}`;
// The server answers from this process, so the benchmark runs beside it, not blocking it.
// The worker keeps its marks under the data folder: a fresh one, not the user's.
const home = mkdtempSync(join(tmpdir(), 'morvessa-bench-'));
const bench = spawn(join(build, 'testing', 'bench', 'worker_bench'), [address, idle], {
  env: { ...process.env, HOME: home, XDG_DATA_HOME: join(home, 'data'), MORVESSA_BENCH_KEY: key },
  stdio: ['ignore', 'inherit', 'inherit'],
});
const status = await new Promise((resolve) => bench.on('exit', resolve));
await server.close();
rmSync(home, { recursive: true, force: true });
process.exit(status ?? 1);
