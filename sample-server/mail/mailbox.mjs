// The synchronised mailbox: letters, threads, filters and the shapes the
// page reads. Letters are records; the API shapes are built on the way out.
import { iso } from '../lib/time.mjs';
import { correspondent } from './reply.mjs';
import { fold, preview } from './text.mjs';

const SEEN = '\\Seen';
const ANSWERED = '\\Answered';

const NOISE_KINDS = ['bulk', 'automated', 'calendar', 'spam'];
export const KINDS = ['personal', ...NOISE_KINDS];

export const isUnread = (letter) => letter.direction === 'inbound' && !letter.flags.has(SEEN);

export class Mailbox {
  #letters = new Map();
  #threads = new Map();
  #seq = 0;

  constructor(owner) {
    this.owner = owner;
  }

  // Adds a letter as the server's mail sync would; `seq` orders deliveries.
  deliver(letter) {
    letter.seq = ++this.#seq;
    this.#letters.set(letter.id, letter);
    const thread = this.#threads.get(letter.thread_id) ?? [];
    thread.push(letter);
    thread.sort((a, b) => a.sent_at - b.sent_at);
    this.#threads.set(letter.thread_id, thread);
    return letter;
  }

  get seq() {
    return this.#seq;
  }

  byId(id) {
    return this.#letters.get(String(id).toLowerCase()) ?? null;
  }

  all() {
    return [...this.#letters.values()];
  }

  thread(letter) {
    return this.#threads.get(letter.thread_id) ?? [letter];
  }

  setSeen(letter, seen) {
    if (letter.direction !== 'inbound') return;
    if (seen) letter.flags.add(SEEN);
    else letter.flags.delete(SEEN);
  }

  setAnswered(letter) {
    letter.flags.add(ANSWERED);
  }

  // Letters that pass the filters, newest first; deleted ones never show.
  select({ folder = null, kind = null, direction = null, q = null, unread = false } = {}) {
    const words = q ? fold(q).split(/\s+/).filter(Boolean) : [];
    return this.all()
      .filter((l) => !l.deleted)
      .filter((l) => !folder || l.folder === folder)
      .filter((l) => !kind || (kind === 'noise' ? l.kind !== 'personal' : l.kind === kind))
      .filter((l) => !direction || l.direction === direction)
      .filter((l) => !unread || isUnread(l))
      .filter((l) => words.every((w) => searchText(l).includes(w)))
      .sort((a, b) => b.received_at - a.received_at || b.seq - a.seq);
  }

  // One row per thread (its newest matching letter) unless `threaded` is off.
  list(filters, { threaded = true, limit = 100, offset = 0 } = {}) {
    let rows = this.select(filters);
    if (threaded) {
      const seen = new Set();
      rows = rows.filter((l) => (seen.has(l.thread_id) ? false : seen.add(l.thread_id)));
    }
    return rows.slice(offset, offset + limit).map((l) => this.listItem(l));
  }

  unreadCount(filters) {
    return this.select({ ...filters, unread: true }).length;
  }

  participants(letter) {
    const labels = [];
    for (const item of this.thread(letter)) {
      const label = item.direction === 'sent' ? 'Я' : item.from.name || item.from.address || '—';
      if (!labels.includes(label)) labels.push(label);
    }
    return labels;
  }

  listItem(l) {
    const thread = this.thread(l);
    return {
      id: l.id,
      thread_id: l.thread_id,
      subject: l.subject,
      preview: preview(l.body_text ?? '', l.quote_offset),
      from_name: l.from.name || null,
      from_addr: l.from.address || null,
      to_addrs: l.to.map((p) => p.address),
      cc_addrs: l.cc.map((p) => p.address),
      direction: l.direction,
      kind: l.kind,
      folder: l.folder,
      flags: [...l.flags],
      received_at: iso(l.received_at),
      sent_at: iso(l.sent_at),
      answered: l.flags.has(ANSWERED),
      unread: isUnread(l),
      thread_unread: thread.some((item) => !item.deleted && isUnread(item)),
      thread_size: thread.length,
      thread_participants: this.participants(l),
      attachments: l.attachments.length,
    };
  }

  replyAll(l) {
    const me = this.owner.address;
    if (l.direction === 'sent') {
      return { to: l.to.map((p) => p.address), cc: l.cc.map((p) => p.address) };
    }
    // A request forwarded from the shared mailbox is answered to its author.
    const author = correspondent(l).address;
    const others = l.is_case_source ? [] : l.to.map((p) => p.address);
    const to = [author, ...others].filter((a) => a && a !== me);
    const uniqueTo = [...new Set(to)];
    const cc = [...new Set(l.cc.map((p) => p.address))].filter(
      (a) => a !== me && !uniqueTo.includes(a),
    );
    return { to: uniqueTo, cc };
  }

  full(l) {
    return {
      ...this.listItem(l),
      message_id: l.message_id,
      body_text: l.body_text,
      body_html: l.body_html,
      quote_offset: l.quote_offset,
      summary: l.summary,
      summary_attachments: l.summary_attachments,
      attachment_meta: l.attachments.map((a, position) => ({
        position,
        filename: a.filename,
        size: a.bytes.length,
        content_type: a.content_type,
        status: a.status,
      })),
      reply_all: this.replyAll(l),
      is_case_source: l.is_case_source,
      deleted: l.deleted,
      triage: l.triage ?? null,
    };
  }

  threadItem(l, current, withBodies) {
    const item = {
      id: l.id,
      subject: l.subject,
      direction: l.direction,
      kind: l.kind,
      from_name: l.from.name || null,
      from_addr: l.from.address || null,
      to_addrs: l.to.map((p) => p.address),
      cc_addrs: l.cc.map((p) => p.address),
      preview: preview(l.body_text ?? '', l.quote_offset),
      attachments: l.attachments.length,
      sent_at: iso(l.sent_at),
      received_at: iso(l.received_at),
      unread: isUnread(l),
      current: l.id === current.id,
      deleted: l.deleted,
    };
    if (!withBodies) return item;
    return { ...this.full(l), ...item };
  }

  // Everyone the owner corresponds with: `mine` when she wrote to them.
  contacts(q, limit) {
    const byAddress = new Map();
    const me = this.owner.address;
    const touch = (p, mine) => {
      if (!p.address || p.address === me) return;
      const entry = byAddress.get(p.address) ?? {
        address: p.address,
        name: p.name || null,
        mine: false,
        letters: 0,
      };
      entry.letters += 1;
      entry.mine ||= mine;
      if (!entry.name && p.name) entry.name = p.name;
      byAddress.set(p.address, entry);
    };
    for (const l of this.all()) {
      if (l.kind === 'spam') continue;
      if (l.direction === 'sent') [...l.to, ...l.cc].forEach((p) => touch(p, true));
      else touch(l.from, false);
    }
    const needle = fold(q ?? '').trim();
    return [...byAddress.values()]
      .filter((c) => !needle || fold(`${c.name ?? ''} ${c.address}`).includes(needle))
      .sort(
        (a, b) =>
          Number(b.mine) - Number(a.mine) ||
          b.letters - a.letters ||
          a.address.localeCompare(b.address),
      )
      .slice(0, limit);
  }
}

function searchText(l) {
  l.searchCache ??= fold(
    [
      l.subject,
      l.from.name,
      l.from.address,
      ...l.to.map((p) => `${p.name} ${p.address}`),
      l.body_text,
      ...l.attachments.map((a) => a.filename),
    ].join(' '),
  );
  return l.searchCache;
}
