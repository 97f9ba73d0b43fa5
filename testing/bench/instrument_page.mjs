// Copies a page build and makes its index.html report the first frame in which the
// application root has content, for the start-up benchmark only.
// usage: node instrument_page.mjs <page build> <output folder>
import { cpSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const [source, target] = process.argv.slice(2);
const probe = `<script>
new MutationObserver((_, observer) => {
  if (!document.getElementById('root')?.firstElementChild) return;
  observer.disconnect();
  requestAnimationFrame(() => fetch('http://127.0.0.1:39217/rendered', { mode: 'no-cors' }));
}).observe(document.documentElement, { childList: true, subtree: true });
</script>`;
rmSync(target, { recursive: true, force: true });
cpSync(source, target, { recursive: true });
const index = join(target, 'index.html');
writeFileSync(index, readFileSync(index, 'utf8').replace('<head>', `<head>${probe}`));
