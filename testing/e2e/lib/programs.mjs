// Running copies of a program, read from /proc.
import { readFileSync, readdirSync, readlinkSync } from 'node:fs';

// Every process started from `executable`, with its arguments after the program name.
export function programsAt(executable) {
  const found = [];
  for (const pid of readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      if (readlinkSync(`/proc/${pid}/exe`) !== executable) continue;
      const argv = readFileSync(`/proc/${pid}/cmdline`, 'utf8').split('\0').slice(0, -1);
      found.push({ pid: Number(pid), args: argv.slice(1) });
    } catch {
      // ended meanwhile
    }
  }
  return found;
}
