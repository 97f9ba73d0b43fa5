// The training dataset: "known history → my actual reply" pairs drawn from
// the corpus documents the automatic selection or the owner admitted, with
// every thread kept in one split so that the checks stay honest.
import { createHash } from 'node:crypto';
import { replyText } from '../demo/corpus.mjs';
import { stableId } from '../lib/ids.mjs';

export const SPLITS = ['train', 'valid', 'test'];
export const SAMPLE_LIMIT = 100;
const SHORT_REPLY = 120;

export const SYSTEM_PROMPT =
  'Ты пишешь ответ на письмо от имени Елены Сергеевны Морозовой, заместителя директора гимназии.';

function splitOf(threadId) {
  const bucket = createHash('sha1').update(threadId).digest()[0] % 8;
  return bucket === 0 ? 'test' : bucket === 1 ? 'valid' : 'train';
}

const letterText = (letter) =>
  [
    `От: ${letter.from.name || letter.from.address} <${letter.from.address}>`,
    `Тема: ${letter.subject || 'Без темы'}`,
    '',
    letter.direction === 'sent' ? replyText(letter) : (letter.body_text ?? '').trim(),
  ].join('\n');

function examplesOf(doc) {
  return doc.replies.map((reply) => {
    const history = doc.letters.filter((l) => l.sent_at < reply.sent_at);
    return {
      id: stableId('example', reply.id),
      document_id: doc.id,
      provenance: { title: doc.title, reply_id: reply.id },
      messages: [
        { role: 'system', content: SYSTEM_PROMPT },
        { role: 'user', content: history.map(letterText).join('\n\n---\n\n') },
        { role: 'assistant', content: replyText(reply) },
      ],
      split: splitOf(doc.thread_id),
      automatic: !doc.reviewed,
    };
  });
}

const admitted = (doc) =>
  doc.status === 'ready' && !doc.excluded && (doc.qualification === 'eligible' || doc.reviewed);

/** Builds a dataset from the corpus as it is now. */
export function buildDataset(corpus, id) {
  const docs = corpus.documents.filter(admitted);
  const examples = docs.flatMap(examplesOf);
  const skipped = {};
  for (const doc of corpus.documents) {
    for (const [code, count] of Object.entries(doc.quality_report.reasons ?? {})) {
      skipped[code] = (skipped[code] ?? 0) + count;
    }
  }
  const splits = Object.fromEntries(
    SPLITS.map((split) => [split, examples.filter((e) => e.split === split).length]),
  );
  const empty = examples.length === 0;
  return {
    id,
    status: empty ? 'error' : 'ready',
    version: corpus.version,
    examples,
    report: {
      examples: examples.length,
      groups: new Set(docs.map((d) => d.thread_id)).size,
      short_replies: examples.filter((e) => e.messages.at(-1).content.length < SHORT_REPLY).length,
      admissions: {
        automatic: docs.filter((d) => !d.reviewed).length,
        human: docs.filter((d) => d.reviewed).length,
      },
      has_all_splits: SPLITS.every((split) => splits[split] > 0),
      skipped,
      splits,
      error: empty ? 'В корпусе нет пригодных ответов: соберите или обновите корпус.' : null,
    },
  };
}

export const datasetView = (dataset, corpus) => ({
  id: dataset.id,
  status: dataset.status,
  stale: dataset.version !== corpus.version,
  report: dataset.report,
});

/** The control sample: an even spread over the whole dataset. */
export function sampleOf(dataset) {
  const all = dataset.examples;
  const size = Math.min(SAMPLE_LIMIT, all.length);
  return Array.from({ length: size }, (_, i) => all[Math.floor((i * all.length) / size)]);
}

export const exampleView = ({ id, document_id, provenance, messages }) => ({
  id,
  document_id,
  provenance,
  messages,
});

export const jsonl = (examples) =>
  examples.map((e) => JSON.stringify({ messages: e.messages })).join('\n') + '\n';
