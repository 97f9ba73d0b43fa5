// The quoted tail of a reply (the earlier letters) is folded away until asked for.

import { isTableStyled } from './tableStyled';

export interface FoldableLetter {
  body_text?: string | null;
  body_html?: string | null;
  quote_offset?: number | null;
}

/**
 * The part of the text shown while the quote is folded, or null when nothing folds. The
 * offset counts characters (code points), as the server counts them.
 */
export function foldedHead(letter: FoldableLetter): string | null {
  const text = letter.body_text;
  const offset = letter.quote_offset;
  if (typeof offset !== 'number' || !text || isTableStyled(letter.body_html)) return null;
  const chars = Array.from(text);
  if (offset <= 0 || offset >= chars.length) return null;
  const head = chars.slice(0, offset).join('').trim();
  return head === '' ? null : head;
}
