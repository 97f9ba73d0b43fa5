// Copies a page build and makes its index.html talk to the benchmark on 127.0.0.1:39217,
// for the benchmarks only: before the page's own scripts run it takes the local storage
// entries and the start route the benchmark hands over (a signed-in session, a page); it then
// reports the first frame in which the application root has content ("rendered"), and the
// frame of the last change to the document before a second without changes ("settled", with
// the wall-clock time of that frame).
// usage: node instrument_page.mjs <page build> <output folder>
import { cpSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const [source, target] = process.argv.slice(2);
const probe = `<script>
(() => {
  const bench = 'http://127.0.0.1:39217/';
  const report = (path) => fetch(bench + path, { mode: 'no-cors' });
  try {
    const request = new XMLHttpRequest();
    request.open('GET', bench + 'setup', false);
    request.send();
    const setup = JSON.parse(request.responseText || '{}');
    for (const [key, value] of Object.entries(setup.storage ?? {})) localStorage.setItem(key, value);
    if (setup.path) history.replaceState(null, '', setup.path);
  } catch {
    // No benchmark listening: the page starts as it is.
  }
  let rendered = false;
  let last = 0;
  let quiet;
  const observer = new MutationObserver(() => {
    if (!document.getElementById('root')?.firstElementChild) return;
    requestAnimationFrame(() => {
      last = performance.timeOrigin + performance.now();
      if (!rendered) report('rendered');
      rendered = true;
      clearTimeout(quiet);
      quiet = setTimeout(() => {
        observer.disconnect();
        report('settled?at=' + last);
      }, 1000);
    });
  });
  observer.observe(document.documentElement, {
    childList: true,
    subtree: true,
    attributes: true,
    characterData: true,
  });
})();
</script>`;
rmSync(target, { recursive: true, force: true });
cpSync(source, target, { recursive: true });
const index = join(target, 'index.html');
writeFileSync(index, readFileSync(index, 'utf8').replace('<head>', `<head>${probe}`));
