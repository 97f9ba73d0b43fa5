// While an answer streams, most deltas only add words to the paragraph that is being written.
// Such words are shown by adding them after the text already rendered, without parsing the
// block again; anything that could change how the block reads is parsed as usual. The rules
// below accept only cases where the result is the very text the parse would give.

// What may be added: letters, digits, spaces and the signs of prose. None of them opens,
// closes or extends a Markdown construct (emphasis, links, code, entities, escapes need other
// signs), with two exceptions ruled out below: "www." starts an autolink by itself, and a
// number with a period opens a list item at a line's start. (Other autolinks need a slash or
// an at sign.)
const PLAIN = /^[\p{L}\p{N} ,.!?:;«»—–]+$/u;
const WWW = /www\./i;
const NUMBERED = /^\d+\./;
// Blocks the rules do not reason about: fences, raw HTML, tables, tabs, definitions.
const UNSURE = /```|~~~|[<|\t]|^ {0,3}\[[^\]]+\]:/m;
// The containers and markers a line may start with, each followed by one space: block quote
// markers, list markers and a heading's opening, after up to three spaces.
const LINE_START = /^ {0,3}(?:> ?|[-+*] |\d{1,9}[.)] )*(?:#{1,6} )?/;
// A line's start that words typed after it may turn into something else: nothing but the
// markers (an empty item cannot break into a paragraph, a non-empty one can), more spaces
// (code), or a task box.
const OPEN_START = /^(?: |\[[ xX]\](?: |$)|$)/;
// The text's end: its last word and the spaces after it.
const END = /([^ \n]*)( *)$/;
const ALNUM_ONLY = /^[\p{L}\p{N}]+$/u;

/**
 * Whether words added to `parsed` can only carry on its last line. Right after the last
 * word, they would join it: only a word of letters and digits stays what it is then (a link
 * being typed, `_a_` or `**` may not). After spaces they start a word of their own. Whether
 * the parse of `parsed` has its last text at the very end is checked by the parse itself
 * (see LiveBlock): a heading's closing marks, a rule, a table's extra cell or code have not.
 */
export function canGrow(parsed: string): boolean {
  if (UNSURE.test(parsed)) return false;
  const line = lastLine(parsed);
  if (OPEN_START.test(line.slice(LINE_START.exec(line)![0].length))) return false;
  const [, last, spaces] = END.exec(line)!;
  return last !== '' && (spaces !== '' || ALNUM_ONLY.test(last));
}

/** Where the parsed text's last rendered text ends: Markdown drops a line's trailing spaces. */
export function renderedEnd(parsed: string): number {
  return parsed.replace(/ +$/, '').length;
}

/**
 * The text to show after `parsed`'s last rendered text so that it reads as `text` does, or
 * null when `text` must be parsed. The spaces at the end are left for the next words: the
 * parse would drop them.
 */
export function plainTail(parsed: string, text: string): string | null {
  if (!text.startsWith(parsed) || !PLAIN.test(text.slice(parsed.length)) || !canGrow(parsed))
    return null;
  if (WWW.test(text.slice(Math.max(0, parsed.length - 3)))) return null;
  // The added words are on the parsed text's last line; its markers must stay as they were.
  const start = LINE_START.exec(lastLine(parsed))![0];
  const line = lastLine(text);
  if (LINE_START.exec(line)![0] !== start || NUMBERED.test(line.slice(start.length))) return null;
  return text.slice(renderedEnd(parsed)).replace(/ +$/, '');
}

function lastLine(text: string): string {
  return text.slice(text.lastIndexOf('\n') + 1);
}

/** What the last parse of the live block gave: whether it has a place for added words. */
export interface TailProbe {
  /** The text whose last rendered text holds the place, or null. */
  slotted: string | null;
}

export interface LiveView {
  /** The text to parse (the same as last time while only words are added). */
  parsed: string;
  /** The words to show after it. */
  tail: string;
  probe: TailProbe;
}

/**
 * Follows the block being written of one answer: given where it stands among the blocks and
 * its text, it says what to parse and what to add after it.
 */
export function liveTracker(): (index: number, text: string) => LiveView {
  let at = -1;
  let parsed = '';
  const probe: TailProbe = { slotted: null };
  return (index, text) => {
    const tail = index === at && probe.slotted === parsed ? plainTail(parsed, text) : null;
    if (tail !== null) return { parsed, tail, probe };
    at = index;
    parsed = text;
    return { parsed, tail: '', probe };
  };
}
