// Letters laid out with coloured or bordered tables (invoices, reports, newsletters) lose
// their meaning when their colours are replaced, so they keep them inside the tables.

const BORDERED_TABLE = /<table\b[^>]*\bborder\s*=\s*["']?[1-9]/i;
const STYLED_CELL =
  /<(?:tr|td|th|col|colgroup)\b[^>]*\b(?:bgcolor\s*=|background(?:-color)?\s*:|border(?:-\w+)?\s*:)/i;
const CELL = /<t[dh]\b/i;
const STYLE_ELEMENT = /<style\b[^>]*>([\s\S]*?)<\/style\s*>/gi;

export function isTableStyled(html: string | null | undefined): boolean {
  if (!html) return false;
  if (BORDERED_TABLE.test(html) || STYLED_CELL.test(html)) return true;
  if (!CELL.test(html)) return false;
  for (const match of html.matchAll(STYLE_ELEMENT)) {
    if (/background/i.test(match[1])) return true;
  }
  return false;
}
