// Prints the background worker's CPU figures against the sample server.
// usage: node testing/bench/worker.mjs [build folder] [idle seconds]
import { spawn } from 'node:child_process';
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
const bench = spawn(join(build, 'testing', 'bench', 'worker_bench'), [address, idle], {
  env: { ...process.env, MORVESSA_BENCH_KEY: key },
  stdio: ['ignore', 'inherit', 'inherit'],
});
const status = await new Promise((resolve) => bench.on('exit', resolve));
await server.close();
process.exit(status ?? 1);
