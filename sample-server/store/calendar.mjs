// Calendar occurrences as the server reads them from CalDAV, with the
// user's own notes and "secondary" marks kept beside them by uid and start.
import { HttpError } from '../lib/http.mjs';
import { HOUR, addDays, iso } from '../lib/time.mjs';

const endOf = (e) => e.end ?? e.start + HOUR;

export class Calendar {
  #events = [];
  #prefs = new Map();

  // Times are kept to the second, as they are exchanged.
  add(event) {
    const second = (ms) => (ms === null || ms === undefined ? null : Math.floor(ms / 1000) * 1000);
    this.#events.push({
      end: null,
      all_day: false,
      location: '',
      organizer: null,
      attendees: [],
      recurring: false,
      recurrence_id: null,
      href: null,
      uid: null,
      optional: false,
      ...event,
      start: second(event.start),
      end: second(event.end),
    });
  }

  #key = (uid, start) => `${uid}|${start}`;

  find(uid, start) {
    return this.#events.find((e) => e.uid === uid && e.start === start) ?? null;
  }

  setPrefs(uid, start, changes) {
    const event = this.find(uid, start);
    if (!event) throw new HttpError(404, 'Встреча не найдена');
    const key = this.#key(uid, start);
    this.#prefs.set(key, { ...this.#prefs.get(key), ...changes });
    return event;
  }

  // One occurrence, or the whole series that shares its calendar object.
  remove({ href, start, series }) {
    const before = this.#events.length;
    this.#events = this.#events.filter((e) => e.href !== href || (!series && e.start !== start));
    const removed = before - this.#events.length;
    if (removed === 0) throw new HttpError(404, 'Встреча не найдена');
    return removed;
  }

  // Events whose start falls in [from, from + days), with clashes marked:
  // overlapping timed events of the main plan share one `overlap` number.
  range(from, days) {
    const to = addDays(from, days);
    const events = this.#events
      .filter((e) => e.start >= from && e.start < to)
      .map((e) => ({ e, prefs: this.#prefs.get(this.#key(e.uid, e.start)) ?? {} }))
      .sort((a, b) => a.e.start - b.e.start || Number(b.e.all_day) - Number(a.e.all_day));
    const overlap = new Map();
    let group = 0;
    let current = null;
    for (const item of events) {
      const optional = item.prefs.optional ?? item.e.optional;
      if (item.e.all_day || optional) continue;
      if (current && item.e.start < current.end) {
        if (!overlap.has(current.first)) overlap.set(current.first, ++group);
        overlap.set(item, overlap.get(current.first));
        current.end = Math.max(current.end, endOf(item.e));
      } else {
        current = { first: item, end: endOf(item.e) };
      }
    }
    return events.map((item) => this.view(item.e, item.prefs, overlap.get(item) ?? null));
  }

  view(e, prefs = this.#prefs.get(this.#key(e.uid, e.start)) ?? {}, overlap = null) {
    return {
      uid: e.uid,
      href: e.href,
      start: iso(e.start),
      end: iso(e.end),
      all_day: e.all_day,
      summary: e.summary,
      location: e.location,
      organizer: e.organizer,
      attendees: e.attendees,
      note: prefs.note ?? null,
      optional: prefs.optional ?? e.optional,
      overlap,
      recurring: e.recurring,
      recurrence_id: e.recurrence_id,
    };
  }
}
