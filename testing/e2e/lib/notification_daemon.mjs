// python3-dbusmock's notification daemon on a test's private session bus: it records every
// call, and it can send the signals a real server sends when the user acts on a notice.
import { execFile, spawn } from 'node:child_process';

const NAME = 'org.freedesktop.Notifications';
const PATH = '/org/freedesktop/Notifications';

function gdbus(env, args) {
  return new Promise((resolve, reject) => {
    execFile('gdbus', args, { env, encoding: 'utf8' }, (error, stdout, stderr) => {
      if (error) reject(new Error(`gdbus ${args.join(' ')}: ${stderr || error.message}`));
      else resolve(stdout);
    });
  });
}

const ESCAPES = { n: '\n', t: '\t', r: '\r', a: '\x07', b: '\b', f: '\f', v: '\v' };

// Reads the text form GLib prints values in (g_variant_print), as gdbus answers: tuples and
// arrays become arrays, dictionaries objects, variants their content, numbers numbers.
export function parseVariantText(text) {
  let at = 0;
  const space = () => {
    while (/\s/.test(text[at] ?? '')) at += 1;
  };
  const expect = (char) => {
    space();
    if (text[at] !== char) throw new Error(`expected ${char} at ${at} in ${text}`);
    at += 1;
  };
  const string = () => {
    const quote = text[at++];
    let out = '';
    while (text[at] !== quote) {
      if (at >= text.length) throw new Error(`unterminated string in ${text}`);
      let char = text[at++];
      if (char === '\\') {
        char = text[at++];
        if (char === 'u' || char === 'U') {
          const digits = char === 'u' ? 4 : 8;
          out += String.fromCodePoint(parseInt(text.slice(at, at + digits), 16));
          at += digits;
          continue;
        }
        char = ESCAPES[char] ?? char;
      }
      out += char;
    }
    at += 1;
    return out;
  };
  const list = (close) => {
    const items = [];
    space();
    while (text[at] !== close) {
      items.push(value());
      space();
      if (text[at] === ',') at += 1;
      space();
    }
    at += 1;
    return items;
  };
  const value = () => {
    space();
    const char = text[at];
    if (char === '(' || char === '[') {
      at += 1;
      return list(char === '(' ? ')' : ']');
    }
    if (char === '<') {
      at += 1;
      const inner = value();
      expect('>');
      return inner;
    }
    if (char === '{') {
      at += 1;
      const entries = {};
      space();
      while (text[at] !== '}') {
        const key = value();
        expect(':');
        entries[key] = value();
        space();
        if (text[at] === ',') at += 1;
        space();
      }
      at += 1;
      return entries;
    }
    if (char === "'" || char === '"') return string();
    if (char === '@') {
      // A type annotation such as "@a{sv}" before an empty container.
      while (!/\s/.test(text[at])) at += 1;
      return value();
    }
    const word = /^[A-Za-z_]\w*/.exec(text.slice(at));
    if (word) {
      at += word[0].length;
      if (word[0] === 'true') return true;
      if (word[0] === 'false') return false;
      if (word[0] === 'nothing') return null;
      // A type keyword (uint32, objectpath, just...) before its value.
      return value();
    }
    const number = /^[-+]?(0x[0-9a-fA-F]+|\d+(\.\d+)?([eE][-+]?\d+)?)/.exec(text.slice(at));
    if (!number) throw new Error(`cannot read ${text.slice(at)}`);
    at += number[0].length;
    return Number(number[0]);
  };
  return value();
}

// Starts the daemon on `bus` and waits until it owns its name.
export async function startNotificationDaemon(bus, capabilities = 'body actions') {
  const env = { ...process.env, DBUS_SESSION_BUS_ADDRESS: bus.address };
  const child = spawn(
    '/usr/bin/python3',
    [
      '-m',
      'dbusmock',
      '--session',
      '--template',
      'notification_daemon',
      '-p',
      JSON.stringify({ capabilities }),
    ],
    { env, stdio: ['ignore', 'ignore', 'inherit'] },
  );
  const exited = new Promise((resolve) => child.once('exit', resolve));
  await gdbus(env, ['wait', '--session', '--timeout', '20', NAME]);
  const call = (method, ...args) =>
    gdbus(env, [
      'call',
      '--session',
      '--dest',
      NAME,
      '--object-path',
      PATH,
      '--method',
      method,
      '--',
      ...args,
    ]);

  return {
    // Every Notify call so far, oldest first, with the id the daemon answered it with (it
    // counts from 1 and keeps the id of a notice that replaces another) and the second it
    // arrived in (Unix time).
    async notices() {
      const [calls] = parseVariantText(await call('org.freedesktop.DBus.Mock.GetCalls'));
      let next = 1;
      return calls
        .filter(([, method]) => method === 'Notify')
        .map(([time, , [app, replaces, icon, title, body, actions, hints, timeout]]) => ({
          id: replaces || next++,
          time,
          app,
          replaces,
          icon,
          title,
          body,
          actions,
          hints,
          timeout,
        }));
    },
    // What the server sends when the user clicks the notice (action "default") or one of
    // its buttons.
    async invokeAction(id, action = 'default') {
      await call(
        'org.freedesktop.DBus.Mock.EmitSignal',
        NAME,
        'ActionInvoked',
        'us',
        `[<uint32 ${id}>, <'${action}'>]`,
      );
    },
    async stop() {
      child.kill();
      await exited;
    },
  };
}
