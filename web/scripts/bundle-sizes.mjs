// Prints the size of every file of the built page (web/dist), raw and brotli-compressed, and
// the initial bundle: what index.html loads before any page's own chunk.
// Usage: node scripts/bundle-sizes.mjs [dist folder]
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { dirname, join, relative, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants } from 'node:zlib';

const here = dirname(fileURLToPath(import.meta.url));
const dist = resolve(process.argv[2] ?? join(here, '..', 'dist'));

function files(folder) {
  return readdirSync(folder).flatMap((name) => {
    const path = join(folder, name);
    return statSync(path).isDirectory() ? files(path) : [path];
  });
}

function brotli(bytes) {
  return brotliCompressSync(bytes, {
    params: {
      [constants.BROTLI_PARAM_QUALITY]: 11,
      [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
    },
  }).length;
}

const kb = (n) => `${(n / 1024).toFixed(1)} KB`;

let all;
try {
  all = files(dist);
} catch {
  console.error(`No build at ${dist}: run "npm run build" first.`);
  process.exit(1);
}

const rows = all
  .map((path) => {
    const bytes = readFileSync(path);
    return { name: relative(dist, path), raw: bytes.length, br: brotli(bytes) };
  })
  .sort((a, b) => b.raw - a.raw);

// The initial bundle is index.html plus the scripts, styles and preloads it names.
const html = readFileSync(join(dist, 'index.html'), 'utf8');
const named = new Set(
  [...html.matchAll(/(?:src|href)="\/?([^"]+\.(?:js|css))"/g)].map((match) => match[1]),
);
const initial = rows.filter((row) => row.name === 'index.html' || named.has(row.name));

const width = Math.max(...rows.map((row) => row.name.length), 'initial bundle'.length);
const line = (name, raw, br) => `${name.padEnd(width)}  ${raw.padStart(10)}  ${br.padStart(10)}`;

console.log(line('file', 'raw', 'brotli'));
for (const row of rows) console.log(line(row.name, kb(row.raw), kb(row.br)));
const sum = (list, key) => list.reduce((total, row) => total + row[key], 0);
console.log(line('total', kb(sum(rows, 'raw')), kb(sum(rows, 'br'))));
console.log(line('initial bundle', kb(sum(initial, 'raw')), kb(sum(initial, 'br'))));
