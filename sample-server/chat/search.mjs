// Mail search the way the assistant server does it: three methods (the
// letter's metadata, its text, and likeness of meaning) each rank the
// letters they find, and the ranks are fused into one order. "Meaning" here
// is a crude stand-in for embeddings: shared word stems, so that "расписание"
// also finds "расписанию" and "расписания".
import { fold } from '../mail/text.mjs';

const CHUNK = 800;
const FUSION_K = 60;
const LIMIT = 20;

const words = (text) =>
  fold(text)
    .split(/[^a-zа-я0-9@.-]+/i)
    .map((w) => w.replace(/^[.-]+|[.-]+$/g, ''))
    .filter((w) => w.length > 1);

const stem = (word) => (word.length > 5 ? word.slice(0, word.length - 2) : word);

function metadataText(l) {
  return fold(
    [l.subject, l.from.name, l.from.address, ...l.to.map((p) => `${p.name} ${p.address}`)].join(
      ' ',
    ),
  );
}

// Paragraph-aligned pieces of about CHUNK characters, as an index would cut them.
export function chunks(text) {
  const out = [];
  let current = '';
  for (const paragraph of String(text ?? '').split(/\n\s*\n/)) {
    const piece = paragraph.trim();
    if (!piece) continue;
    if (current && current.length + piece.length > CHUNK) {
      out.push(current);
      current = '';
    }
    current = current ? `${current}\n\n${piece}` : piece;
  }
  if (current) out.push(current);
  return out;
}

function hits(text, terms) {
  return terms.filter((t) => text.includes(t)).length;
}

function mentions(text, terms) {
  return terms.reduce((sum, t) => sum + text.split(t).length - 1, 0);
}

function bestChunk(letter, terms, stems) {
  const pieces = chunks(letter.body_text);
  if (pieces.length === 0) return letter.subject ?? '';
  let best = pieces[0];
  let bestScore = -1;
  for (const piece of pieces) {
    const folded = fold(piece);
    const score = hits(folded, terms) * 2 + hits(folded, stems);
    if (score > bestScore) {
      best = piece;
      bestScore = score;
    }
  }
  return best;
}

function ranked(scores) {
  const ranks = new Map();
  [...scores.entries()]
    .filter(([, score]) => score > 0)
    .sort((a, b) => b[1] - a[1])
    .forEach(([letter], index) => ranks.set(letter, index + 1));
  return ranks;
}

function passesFilters(l, { sender, recipient, direction, dateFrom, dateTo }) {
  if (l.deleted) return false;
  if (sender && !fold(`${l.from.name} ${l.from.address}`).includes(fold(sender))) return false;
  if (
    recipient &&
    !fold([...l.to, ...l.cc].map((p) => `${p.name} ${p.address}`).join(' ')).includes(
      fold(recipient),
    )
  )
    return false;
  if (direction && l.direction !== direction) return false;
  if (dateFrom !== null && l.sent_at < dateFrom) return false;
  if (dateTo !== null && l.sent_at >= dateTo) return false;
  return true;
}

/**
 * Letters matching the query and filters, best first, with the matching fragment and the
 * rank each method gave (0 when that method did not find the letter).
 */
export function searchMail(
  mailbox,
  { q, sender = null, recipient = null, direction = null, dateFrom = null, dateTo = null },
) {
  const terms = [...new Set(words(q))];
  const stems = [...new Set(terms.filter((t) => t.length > 3).map(stem))];
  const letters = mailbox
    .all()
    .filter((l) => passesFilters(l, { sender, recipient, direction, dateFrom, dateTo }));
  const meta = new Map();
  const text = new Map();
  const meaning = new Map();
  for (const l of letters) {
    const body = fold(l.body_text ?? '');
    meta.set(l, hits(metadataText(l), terms));
    text.set(l, terms.length > 0 && terms.every((t) => body.includes(t)) ? hits(body, terms) : 0);
    const both = `${metadataText(l)} ${body}`;
    const shared = hits(both, stems);
    // Closer in meaning: more of the query's stems, then more mentions of them.
    meaning.set(
      l,
      stems.length > 0 && shared * 2 >= stems.length ? shared * 1000 + mentions(both, stems) : 0,
    );
  }
  const metaRank = ranked(meta);
  const textRank = ranked(text);
  const meaningRank = ranked(meaning);
  const fused = (l) =>
    [metaRank, textRank, meaningRank].reduce(
      (sum, ranks) => sum + (ranks.has(l) ? 1 / (FUSION_K + ranks.get(l)) : 0),
      0,
    );
  return letters
    .filter((l) => metaRank.has(l) || textRank.has(l) || meaningRank.has(l))
    .sort((a, b) => fused(b) - fused(a) || b.sent_at - a.sent_at)
    .slice(0, LIMIT)
    .map((l) => ({
      letter: l,
      chunk: bestChunk(l, terms, stems),
      metadata_rank: metaRank.get(l) ?? 0,
      text_rank: textRank.get(l) ?? 0,
      vector_rank: meaningRank.get(l) ?? 0,
    }));
}
