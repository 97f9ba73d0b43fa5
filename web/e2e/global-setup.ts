import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const web = join(dirname(fileURLToPath(import.meta.url)), '..');

/**
 * Builds the page into a private folder, so a parallel build of dist cannot disturb the run;
 * the folder goes when the run ends.
 */
export default function globalSetup() {
  const out = mkdtempSync(join(tmpdir(), 'morvessa-e2e-dist-'));
  execFileSync(
    process.execPath,
    [
      join(web, 'node_modules/vite/bin/vite.js'),
      'build',
      '--outDir',
      out,
      '--emptyOutDir',
      '--logLevel',
      'warn',
    ],
    {
      cwd: web,
      stdio: 'inherit',
    },
  );
  process.env.MORVESSA_E2E_DIST = out;
  return () => rmSync(out, { recursive: true, force: true });
}
