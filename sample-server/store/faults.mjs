// Failures asked for by tests: a request whose method and path match is
// answered with the given status (or JSON body), or held back for a while
// first, so a page can be shown a broken or slow server on demand.

// Longer than any time-out the page sets, short enough to end a test run.
const MAX_DELAY_MS = 300_000;

export class Faults {
  #items = [];

  // Each fault: {method, path (a path prefix), status, detail, body,
  // delay_ms, times}. A fault without status or body only delays.
  add(fault) {
    this.#items.push({ ...fault, delay_ms: Math.min(fault.delay_ms ?? 0, MAX_DELAY_MS) });
  }

  clear() {
    const count = this.#items.length;
    this.#items = [];
    return count;
  }

  list() {
    return this.#items.map((f) => ({ ...f }));
  }

  // The first fault that applies, used up by one when it has a count.
  take(method, pathname) {
    const fault = this.#items.find(
      (f) => (f.method === null || f.method === method) && pathname.startsWith(f.path),
    );
    if (!fault) return null;
    if (fault.times !== null && --fault.times <= 0) {
      this.#items = this.#items.filter((f) => f !== fault);
    }
    return fault;
  }
}
