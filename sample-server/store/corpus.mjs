// The correspondence corpus: documents per thread, their queues, the
// owner's confirmations, exclusions and edits, and retries of failed ones.
// `version` grows with every change, so a training dataset can tell that
// it was built from an older corpus.
import { HttpError } from '../lib/http.mjs';
import { SECOND, iso } from '../lib/time.mjs';
import { flag, text } from '../lib/validate.mjs';

export const QUEUES = ['eligible', 'review', 'technical', 'reference', 'pending'];
export const FILTERS = [...QUEUES, 'all', 'with_replies', 'excluded'];

// A retried document is processed again after this long.
const RETRY_MS = 4 * SECOND;
export const ANALYSIS_LIMIT = 100_000;

const matches = (state) => (doc) => {
  if (state === 'all') return true;
  if (state === 'with_replies') return doc.replies.length > 0;
  if (state === 'excluded') return doc.excluded;
  return !doc.excluded && doc.qualification === state;
};

export class Corpus {
  version = 1;

  constructor(documents, clock) {
    this.documents = documents;
    this.clock = clock;
  }

  #settle() {
    const now = this.clock();
    for (const doc of this.documents) {
      if (doc.retryAt !== undefined && now >= doc.retryAt) {
        delete doc.retryAt;
        this.#process(doc, doc.updated_at + RETRY_MS);
      }
    }
  }

  // Server-side edits land at least a second apart: the page compares the
  // RFC 3339 texts, which carry whole seconds.
  #touch(doc, at = this.clock()) {
    doc.updated_at = Math.max(Math.floor(at / SECOND) * SECOND, doc.updated_at + SECOND);
    this.version += 1;
  }

  #process(doc, at) {
    Object.assign(doc, structuredClone(doc.processed));
    this.#touch(doc, at);
  }

  /** Applies a finished corpus job: every waiting document is processed. */
  finishRun(at) {
    for (const doc of this.documents) if (doc.status === 'pending') this.#process(doc, at);
  }

  byId(id) {
    this.#settle();
    const doc = this.documents.find((d) => d.id === String(id).toLowerCase());
    if (!doc) throw new HttpError(404, 'Документ корпуса не найден');
    return doc;
  }

  list({ q, state, offset, limit }) {
    this.#settle();
    const needle = (q ?? '').trim().toLowerCase();
    const found = this.documents
      .filter(matches(state))
      .filter((doc) => !needle || doc.title.toLowerCase().includes(needle));
    return { items: found.slice(offset, offset + limit).map(row), total: found.length };
  }

  stats({ job, autoEnabled }) {
    this.#settle();
    const live = this.documents.filter((d) => !d.excluded);
    const count = (test) => this.documents.filter(test).length;
    const counts = Object.fromEntries(
      ['eligible', 'review', 'reference', 'pending'].map((q) => [
        q,
        live.filter((d) => d.qualification === q).length,
      ]),
    );
    return {
      job,
      documents: this.documents.length,
      threads_total: this.documents.length,
      threads_with_replies: count((d) => d.replies.length > 0),
      ready: count((d) => d.status === 'ready'),
      reviewed: count((d) => d.reviewed),
      excluded: count((d) => d.excluded),
      errors: count((d) => d.status === 'error'),
      auto_enabled: autoEnabled,
      qualification_counts: counts,
      technical_count: live.filter((d) => d.qualification === 'technical').length,
    };
  }

  // One change per request, made only over the version the page loaded.
  patch(doc, body) {
    const expected = text(body, 'expected_updated_at', { required: true, max: 64 });
    if (expected !== iso(doc.updated_at)) {
      throw new HttpError(
        409,
        'Документ изменился после загрузки: обновите его и повторите правку',
      );
    }
    const fields = ['reviewed', 'excluded', 'analysis'].filter((key) => body[key] !== undefined);
    if (fields.length !== 1) {
      throw new HttpError(422, 'Нужно ровно одно из полей «reviewed», «excluded», «analysis»');
    }
    const [field] = fields;
    if (field === 'analysis') {
      doc.analysis = text(body, 'analysis', { max: ANALYSIS_LIMIT, allowNull: false });
      doc.edited = true;
    } else {
      const value = flag(body, field);
      if (field === 'reviewed' && value && doc.status !== 'ready') {
        throw new HttpError(422, 'Подтвердить можно только разобранный документ');
      }
      doc[field] = value;
    }
    this.#touch(doc);
    return doc;
  }

  retry(doc) {
    if (doc.excluded) throw new HttpError(409, 'Исключённый документ не обрабатывается');
    Object.assign(doc, { status: 'pending', error: null, retryAt: this.clock() + RETRY_MS });
    this.#touch(doc);
  }

  /** Someone else's edit of the observations, as another device would make it. */
  editElsewhere(doc, note) {
    doc.analysis = `${doc.analysis}\n\n${note}`;
    doc.edited = true;
    this.#touch(doc);
    return doc;
  }

  exportable(reviewedOnly) {
    this.#settle();
    return this.documents.filter(
      (d) => d.status === 'ready' && !d.excluded && (!reviewedOnly || d.reviewed),
    );
  }
}

export function row(doc) {
  return {
    id: doc.id,
    title: doc.title,
    email_count: doc.letters.length,
    reply_count: doc.replies.length,
    qualification: doc.qualification,
    reviewed: doc.reviewed,
    status: doc.status,
    excluded: doc.excluded,
    edited: doc.edited,
    attachments_unread: doc.attachments_unread,
  };
}

export function documentView(doc) {
  return {
    ...row(doc),
    updated_at: iso(doc.updated_at),
    model: doc.model,
    parts_done: doc.parts_done,
    quality_report: doc.quality_report,
    error: doc.error,
    analysis: doc.analysis,
    attachments: doc.attachments,
    source_markdown: doc.source_markdown,
  };
}

/** The document as one Markdown file: observations, then the thread itself. */
export const documentMarkdown = (doc) =>
  `${doc.analysis ? `${doc.analysis}\n\n---\n\n` : ''}${doc.source_markdown}\n`;
