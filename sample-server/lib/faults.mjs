// Faults a test asks for: a path that answers an error, or answers late,
// for a number of calls. They live beside the state, so a reset of the
// demo data keeps them until the test clears them.
import { HttpError } from './http.mjs';
import { choice, integer, text } from './validate.mjs';

const METHODS = ['GET', 'POST', 'PUT', 'PATCH', 'DELETE'];

// A hang is bounded so that a forgotten fault never holds a test run open.
const MAX_DELAY_MS = 120_000;

export class Faults {
  #rules = [];

  // {path, method, status, detail, delay_ms, times}: `path` is the exact
  // path without the query, or a prefix when it ends in "*".
  add(body) {
    const path = text(body, 'path', { required: true, max: 500 });
    if (!path.startsWith('/api/') || path.startsWith('/api/_test')) {
      throw new HttpError(422, 'Поле «path» должно начинаться с /api/ и не вести в /api/_test');
    }
    const rule = {
      path,
      method: choice(body, 'method', METHODS, 'GET'),
      status: integer(body, 'status', { min: 200, max: 599, fallback: 500 }),
      detail: text(body, 'detail', { max: 2000 }) ?? 'Внутренняя ошибка сервера',
      delay: integer(body, 'delay_ms', { min: 0, max: MAX_DELAY_MS, fallback: 0 }),
      times: integer(body, 'times', { min: 1, max: 1_000_000, fallback: 1_000_000 }),
      hits: 0,
    };
    this.#rules.push(rule);
    return this.view(rule);
  }

  clear() {
    this.#rules = [];
  }

  // The fault for this request, counting the call; null when none applies.
  take(method, pathname) {
    const rule = this.#rules.find(
      (r) =>
        r.method === method &&
        r.hits < r.times &&
        (r.path.endsWith('*') ? pathname.startsWith(r.path.slice(0, -1)) : pathname === r.path),
    );
    if (!rule) return null;
    rule.hits += 1;
    return this.view(rule);
  }

  list() {
    return this.#rules.map((r) => this.view(r));
  }

  view(r) {
    return {
      path: r.path,
      method: r.method,
      status: r.status,
      detail: r.detail,
      delay_ms: r.delay,
      times: r.times,
      hits: r.hits,
    };
  }
}

// Waits out the fault's delay, ending early when the client goes away.
export function waitOut(fault, res) {
  if (fault.delay_ms === 0) return Promise.resolve();
  return new Promise((resolve) => {
    const timer = setTimeout(done, fault.delay_ms);
    function done() {
      clearTimeout(timer);
      res.off('close', done);
      resolve();
    }
    res.once('close', done);
  });
}
