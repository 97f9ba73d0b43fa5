// The case base: requests forwarded from the shared mailboxes, each paired
// with the owner's reply in its thread. The base is what the drafting uses;
// it changes only when it is rebuilt, and a pair can be switched off by hand.
import { HttpError } from '../lib/http.mjs';
import { iso } from '../lib/time.mjs';
import { correspondent } from '../mail/reply.mjs';
import { ownText } from '../mail/summary.mjs';
import { preview } from '../mail/text.mjs';

// Replies shorter than this teach the drafting nothing.
export const MIN_REPLY_CHARS = 80;

const isRequest = (l) => l.is_case_source && l.direction === 'inbound' && !l.deleted;

// The author's own words: a forwarded letter loses its header block.
function requestText(letter) {
  const text = ownText(letter);
  const m = /^-{3,} Пересылаемое сообщение -{3,}\n(?:[^\n]+\n)*?\n/.exec(text);
  return (m ? text.slice(m[0].length) : text).trim();
}

export class Cases {
  // source_email_id → {hidden}; the base as of the last rebuild.
  #base = new Map();

  constructor(mailbox, settings) {
    this.mailbox = mailbox;
    this.settings = settings;
    this.rebuild();
  }

  #requests() {
    return this.mailbox
      .all()
      .filter(isRequest)
      .sort((a, b) => b.received_at - a.received_at || b.seq - a.seq);
  }

  #reply(request) {
    return (
      this.mailbox
        .thread(request)
        .find((l) => l.direction === 'sent' && !l.deleted && l.sent_at >= request.sent_at) ?? null
    );
  }

  // Pairs every answered request again; hand-made switches are kept.
  rebuild() {
    const next = new Map();
    for (const request of this.#requests()) {
      if (!this.#reply(request)) continue;
      next.set(request.id, { hidden: this.#base.get(request.id)?.hidden ?? false });
    }
    this.#base = next;
    return next.size;
  }

  incoming(limit, offset) {
    return this.#requests()
      .slice(offset, offset + limit)
      .map((l) => ({
        id: l.id,
        subject: l.subject,
        paired: this.#reply(l) !== null,
        received_at: iso(l.received_at),
        from_addr: correspondent(l).address,
        preview: preview(requestText(l), null),
        unread: !l.flags.has('\\Seen'),
      }));
  }

  #pairs() {
    return [...this.#base.entries()]
      .map(([id, entry]) => {
        const request = this.mailbox.byId(id);
        const reply = request && !request.deleted ? this.#reply(request) : null;
        return reply ? { request, reply, hidden: entry.hidden } : null;
      })
      .filter(Boolean)
      .sort((a, b) => b.request.received_at - a.request.received_at);
  }

  list(limit) {
    return this.#pairs()
      .slice(0, limit)
      .map(({ request, reply, hidden }) => {
        const requestBody = requestText(request);
        const replyBody = ownText(reply).trim();
        return {
          source_email_id: request.id,
          subject: request.subject,
          requested_at: iso(request.received_at),
          request_length: requestBody.length,
          reply_length: replyBody.length,
          request_text: requestBody,
          reply_text: replyBody,
          hidden,
        };
      });
  }

  setHidden(id, hidden) {
    const entry = this.#base.get(String(id).toLowerCase());
    if (!entry) throw new HttpError(404, 'Пара не найдена в базе обращений');
    entry.hidden = hidden;
    return { ok: true, source_email_id: id, hidden };
  }

  stats() {
    const pairs = this.#pairs();
    return {
      incoming: this.#requests().length,
      usable: pairs.filter((p) => !p.hidden && ownText(p.reply).trim().length >= MIN_REPLY_CHARS)
        .length,
      total: pairs.length,
      hidden: pairs.filter((p) => p.hidden).length,
      sources: this.settings['cases.source_addresses'] ?? [],
      min_reply_chars: MIN_REPLY_CHARS,
    };
  }
}
