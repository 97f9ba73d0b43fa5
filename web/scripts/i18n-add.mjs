// Merges translations into src/i18n/en.json: node scripts/i18n-add.mjs < entries.json
// where entries.json is an object {"Русский текст": "English text"}. Several people add
// keys at once, so run it under flock (see the README) to keep every addition.
import { readFileSync, renameSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const table = join(dirname(fileURLToPath(import.meta.url)), '..', 'src', 'i18n', 'en.json');
const added = JSON.parse(readFileSync(0, 'utf8'));
const current = JSON.parse(readFileSync(table, 'utf8'));
let changed = 0;
for (const [ru, en] of Object.entries(added)) {
  if (typeof en !== 'string' || en.trim() === '') throw new Error(`empty translation for ${ru}`);
  if (current[ru] !== en) changed += 1;
  current[ru] = en;
}
writeFileSync(`${table}.tmp`, `${JSON.stringify(current, null, 2)}\n`);
renameSync(`${table}.tmp`, table);
console.log(`${changed} entries added or changed, ${Object.keys(current).length} in all`);
