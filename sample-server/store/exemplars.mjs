// Sample letters and phrasings the drafts borrow from. An imported row needs
// an id and a text; the rest of it is kept as sent.
export const EXEMPLAR_TYPES = [
  'full_letter',
  'greeting',
  'opening',
  'refusal_framing',
  'action_request',
  'regulatory_citation',
  'closing',
  'signature',
  'legal_note',
  'style_note',
];

const usable = (row) =>
  row !== null &&
  typeof row === 'object' &&
  !Array.isArray(row) &&
  (typeof row.id === 'string' ? row.id.trim() !== '' : Number.isFinite(row.id)) &&
  typeof row.text === 'string' &&
  row.text.trim() !== '';

export class Exemplars {
  #rows = new Map();

  constructor(rows) {
    for (const row of rows) this.#rows.set(String(row.id), row);
  }

  stats() {
    const byType = {};
    for (const row of this.#rows.values()) {
      const type = typeof row.type === 'string' && row.type ? row.type : 'full_letter';
      byType[type] = (byType[type] ?? 0) + 1;
    }
    return { total: this.#rows.size, by_type: byType };
  }

  // A row with an id already present replaces it.
  import(rows, replace) {
    const good = rows.filter(usable);
    if (replace) this.#rows.clear();
    for (const row of good) this.#rows.set(String(row.id), row);
    return { imported: good.length, total: this.#rows.size, skipped: rows.length - good.length };
  }
}
