// A program's process tree read from /proc: its WebKit helpers are its children.
import { readFileSync, readdirSync } from 'node:fs';

const TICKS_PER_SECOND = 100;

function statFields(pid) {
  try {
    // The command name may hold spaces and parentheses; the fields start after the last ')'.
    const text = readFileSync(`/proc/${pid}/stat`, 'utf8');
    return text.slice(text.lastIndexOf(') ') + 2).split(' ');
  } catch {
    return null;
  }
}

/** `pid` and every process below it. */
export function processTree(pid) {
  const parents = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    const fields = statFields(entry);
    if (fields) parents.set(Number(entry), Number(fields[1]));
  }
  const found = [pid];
  for (let grew = true; grew;) {
    grew = false;
    for (const [p, parent] of parents) {
      if (!found.includes(p) && found.includes(parent)) {
        found.push(p);
        grew = true;
      }
    }
  }
  return found;
}

// The fields of a process's smaps_rollup in kB; empty once it ended.
function rollup(pid) {
  const fields = new Map();
  try {
    for (const line of readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8').split('\n')) {
      const [field, value] = line.split(/:?\s+/);
      if (value !== undefined) fields.set(field, Number(value));
    }
  } catch {
    // ended meanwhile
  }
  return fields;
}

// The sum of the named smaps_rollup fields over `pids`, in kB.
function memoryKb(pids, fields) {
  let total = 0;
  for (const pid of pids) {
    const values = rollup(pid);
    for (const field of fields) total += values.get(field) ?? 0;
  }
  return total;
}

/** Proportional set size of `pids` together, in kB. */
export function pssKb(pids) {
  return memoryKb(pids, ['Pss']);
}

/** Memory no other process shares (unlike PSS, it does not depend on what else runs), in kB. */
export function privateKb(pids) {
  return memoryKb(pids, ['Private_Clean', 'Private_Dirty']);
}

/** User and system CPU seconds spent so far by each of `pids`, by pid. */
export function cpuSeconds(pids) {
  const spent = new Map();
  for (const pid of pids) {
    const fields = statFields(pid);
    if (fields) spent.set(pid, (Number(fields[11]) + Number(fields[12])) / TICKS_PER_SECOND);
  }
  return spent;
}

/**
 * Each of `pids` with its name and its PSS split by what the pages hold, in kB: anonymous
 * memory (heaps, the page's script and document), files (library code and data, fonts) and
 * shared memory (window buffers shared with the display server); plus its private memory.
 */
export function memoryByProcess(pids) {
  return pids.map((pid) => {
    const values = rollup(pid);
    let name = '?';
    try {
      name = readFileSync(`/proc/${pid}/comm`, 'utf8').trim();
    } catch {
      // ended meanwhile
    }
    const field = (key) => values.get(key) ?? 0;
    return {
      pid,
      name,
      pss: field('Pss'),
      anon: field('Pss_Anon'),
      file: field('Pss_File'),
      shmem: field('Pss_Shmem'),
      private: field('Private_Clean') + field('Private_Dirty'),
    };
  });
}
