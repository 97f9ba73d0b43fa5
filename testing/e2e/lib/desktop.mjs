// What a test needs around the real program: a private session bus, an X window query
// through xdotool, and the paths of the build.
import { execFileSync, spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const top = join(dirname(fileURLToPath(import.meta.url)), '..', '..', '..');
export const program =
  process.env.MORVESSA_PROGRAM ?? join(top, 'build', 'dev', 'morvessa', 'morvessa');

// A session bus without the standard service folders, so that no desktop portal starts.
export function startSessionBus() {
  const dir = mkdtempSync(join(tmpdir(), 'morvessa-bus-'));
  const config = join(dir, 'session.conf');
  writeFileSync(
    config,
    `<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=${dir}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
`,
  );
  const out = execFileSync(
    'dbus-daemon',
    [`--config-file=${config}`, '--fork', '--print-address=1', '--print-pid=1'],
    {
      encoding: 'utf8',
    },
  )
    .trim()
    .split('\n');
  return {
    address: out[0],
    stop() {
      try {
        process.kill(Number(out[1]));
      } catch {
        // already gone
      }
      rmSync(dir, { recursive: true, force: true });
    },
  };
}

// A fresh home folder so the program's files never touch the real user's. Its GTK settings
// put the window buttons on the left, as the suites expect them, unless `decorationLayout`
// asks for another layout.
export function testEnvironment(bus, { decorationLayout = 'close,minimize,maximize:' } = {}) {
  const home = mkdtempSync(join(tmpdir(), 'morvessa-home-'));
  mkdirSync(join(home, '.config', 'gtk-3.0'), { recursive: true });
  writeFileSync(
    join(home, '.config', 'gtk-3.0', 'settings.ini'),
    `[Settings]\ngtk-decoration-layout=${decorationLayout}\n`,
  );
  return {
    home,
    env: {
      ...process.env,
      HOME: home,
      XDG_DATA_HOME: join(home, '.local', 'share'),
      XDG_CONFIG_HOME: join(home, '.config'),
      XDG_CACHE_HOME: join(home, '.cache'),
      XDG_RUNTIME_DIR: '',
      DBUS_SESSION_BUS_ADDRESS: bus.address,
      GTK_A11Y: 'none',
      NO_AT_BRIDGE: '1',
    },
    // WebKit's helper processes may still be writing caches for a moment after the program
    // ended; removal retries and gives up quietly on a folder that keeps changing.
    cleanup() {
      try {
        rmSync(home, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
      } catch {
        // left in the temporary folder
      }
    },
  };
}

function xdotool(...args) {
  try {
    return execFileSync('xdotool', args, { encoding: 'utf8' }).trim();
  } catch {
    return '';
  }
}

// Ids of the visible windows titled exactly "Morvessa" (xdotool's search ignores case, and
// GTK names its pop-ups after the program).
export function visibleWindows() {
  return xdotool('search', '--onlyvisible', '--name', '^Morvessa$')
    .split('\n')
    .filter((id) => id && xdotool('getwindowname', id) === 'Morvessa');
}

// Ids of the visible windows titled exactly `title`.
export function visibleWindowsTitled(title) {
  return xdotool('search', '--onlyvisible', '--name', title)
    .split('\n')
    .filter((id) => id && xdotool('getwindowname', id) === title);
}

// A PNG of one window, or of the whole screen when no window is given.
export function screenshot(file, id = 'root') {
  execFileSync('import', ['-window', id, file]);
}

// Whether a region of a window shows `colour` ("#rrggbb"), each channel within `tolerance`.
export function regionShows(id, { x, y, width, height }, colour, tolerance = 6) {
  const dir = mkdtempSync(join(tmpdir(), 'morvessa-shot-'));
  const file = join(dir, 'window.png');
  let text;
  try {
    screenshot(file, id);
    text = execFileSync(
      'convert',
      [file, '-crop', `${width}x${height}+${x}+${y}`, '-depth', '8', 'txt:-'],
      { encoding: 'utf8', maxBuffer: 64 << 20 },
    );
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
  const want = [1, 3, 5].map((at) => parseInt(colour.slice(at, at + 2), 16));
  return text.split('\n').some((line) => {
    const match = /#([0-9A-F]{6})/i.exec(line);
    if (!match) return false;
    const got = [0, 2, 4].map((at) => parseInt(match[1].slice(at, at + 2), 16));
    return got.every((value, i) => Math.abs(value - want[i]) <= tolerance);
  });
}

export function windowGeometry(id) {
  const text = xdotool('getwindowgeometry', '--shell', id);
  return Object.fromEntries(
    text
      .split('\n')
      .map((line) => line.split('='))
      .map(([k, v]) => [k, Number(v)]),
  );
}

export function click(id, x, y) {
  xdotool('mousemove', '--window', id, String(x), String(y), 'click', '1');
}

export function key(id, combo) {
  xdotool('windowactivate', '--sync', id);
  xdotool('key', '--window', id, '--clearmodifiers', combo);
}

// Runs the program once more, as a second launch from the desktop would.
export function launchAgain(env, args = []) {
  return new Promise((resolve) => {
    const child = spawn(program, args, { env, stdio: 'ignore' });
    child.on('exit', (code) => resolve(code));
  });
}

export function windowProcess(id) {
  return Number(xdotool('getwindowpid', id));
}

export function isRunning(pid) {
  try {
    process.kill(pid, 0);
    return true;
  } catch {
    return false;
  }
}
