#!/usr/bin/env node
// Starts the sample assistant server:
//   node sample-server/server.mjs [--port 8000] [--host 127.0.0.1] [--key KEY]
// The key may also come from MORVESSA_SAMPLE_KEY (which keeps it off the
// process list); --key wins over it.
import { DEFAULT_KEY, startServer } from './app.mjs';

const USAGE =
  'Использование: node sample-server/server.mjs [--port 8000] [--host 127.0.0.1] [--key КЛЮЧ]';

function parseArgs(argv) {
  const options = {
    port: 8000,
    host: '127.0.0.1',
    key: process.env.MORVESSA_SAMPLE_KEY || DEFAULT_KEY,
  };
  for (let i = 0; i < argv.length; i++) {
    const [flag, inline] = argv[i].split(/=(.*)/s, 2);
    if (flag === '--help' || flag === '-h') return { help: true };
    if (!['--port', '--host', '--key'].includes(flag))
      throw new Error(`Неизвестный параметр: ${argv[i]}`);
    const value = inline ?? argv[++i];
    if (value === undefined || value === '') throw new Error(`Нет значения у ${flag}`);
    if (flag === '--port') {
      if (!/^\d+$/.test(value) || Number(value) > 65535) throw new Error(`Неверный порт: ${value}`);
      options.port = Number(value);
    } else if (flag === '--host') options.host = value;
    else options.key = value;
  }
  return options;
}

let options;
try {
  options = parseArgs(process.argv.slice(2));
} catch (error) {
  process.stderr.write(`${error.message}\n${USAGE}\n`);
  process.exit(2);
}
if (options.help) {
  process.stdout.write(`${USAGE}\n`);
  process.exit(0);
}

try {
  const running = await startServer(options);
  process.stdout.write(`Morvessa sample server: ${running.url}\nAccess key: ${running.key}\n`);
  if (!/^(127\.|localhost$|::1$)/.test(options.host) && running.key === DEFAULT_KEY) {
    process.stderr.write(
      'Внимание: сервер открыт не только для этого компьютера, а ключ — демонстрационный. Задайте свой ключ через --key или MORVESSA_SAMPLE_KEY.\n',
    );
  }
  const stop = () => running.close().then(() => process.exit(0));
  process.on('SIGINT', stop);
  process.on('SIGTERM', stop);
} catch (error) {
  process.stderr.write(
    `Не удалось запустить сервер на ${options.host}:${options.port}: ${error.message}\n`,
  );
  process.exit(1);
}
