// Where the quoted part of a letter's text starts (`quote_offset`) is counted in characters
// (Unicode code points), as the assistant server counts them and the page reads them: an emoji
// before the quote is one character, not two UTF-16 units.

/** The offset of a quote that follows `own` and the blank line after it. */
export function quoteOffsetAfter(own) {
  return [...own].length + 2;
}

/** The letter's own text: everything before the quote, or all of it without one. */
export function ownPart(bodyText, quoteOffset) {
  if (quoteOffset === null || quoteOffset === undefined) return bodyText;
  return [...bodyText].slice(0, quoteOffset).join('');
}
