// Splitting a growing Markdown text into top-level blocks, so that while an answer streams
// only its unfinished end is parsed again. A cut is made only where nothing that follows can
// change how the text before it reads, so the blocks rendered one by one give the same HTML
// as the whole text rendered at once. Keeping two blocks together is always safe; every
// doubtful case does that.

export interface MarkdownSplit {
  /** Blocks that no later text can change. */
  finished: string[];
  /** The text after them: the block still growing (empty when there is none). */
  rest: string;
}

const BLANK = /^[ \t]*$/;
const INDENTED = /^[ \t]/;
// A line after a blank one that starts a list item may continue a list of the block before
// (which makes that list loose, or keeps its numbering); a block with no list item line,
// even one inside a quote, has no list to continue.
const LIST_ITEM = /^(?:[-+*]|\d{1,9}[.)])(?:[ \t]|$)/;
const HAS_LIST_ITEM = /^[ \t>]*(?:[-+*]|\d{1,9}[.)])(?:[ \t]|$)/;
const FENCE_OPEN = /^ {0,3}(`{3,}|~{3,})/;
// Raw HTML blocks that run on over blank lines, each with the text that ends it.
const HTML_BLOCKS: [RegExp, RegExp][] = [
  [/^ {0,3}<(?:script|pre|style|textarea)(?:[ \t>]|$)/i, /<\/(?:script|pre|style|textarea)>/i],
  [/^ {0,3}<!--/, /-->/],
  [/^ {0,3}<\?/, /\?>/],
  [/^ {0,3}<![A-Za-z]/, />/],
  [/^ {0,3}<!\[CDATA\[/, /\]\]>/],
];
// Footnotes and link references tie the whole text together.
const DEFINITION = /^ {0,3}\[[^\]]+\]:/m;

/** Whether the text holds link reference or footnote definitions (read across blocks). */
export function hasDefinitions(text: string): boolean {
  return DEFINITION.test(text);
}

interface Scan {
  blocks: string[];
  /** Where the unfinished rest begins. */
  offset: number;
}

// The blocks of `text` from `from` on (a cut made earlier, or 0). Only lines known in full
// are looked at: all of them when the text is complete, else those ended by a line break.
function scan(text: string, from: number, complete: boolean): Scan {
  const blocks: string[] = [];
  let start = from;
  let content = false;
  let listed = false;
  let blank = -1;
  let fence: string | null = null;
  let html: RegExp | null = null;
  for (let pos = from; pos < text.length;) {
    const nl = text.indexOf('\n', pos);
    if (nl === -1 && !complete) break;
    const end = nl === -1 ? text.length : nl;
    const line = text.slice(pos, end);
    if (fence !== null) {
      if (closesFence(line, fence)) fence = null;
    } else if (html !== null) {
      if (html.test(line)) html = null;
    } else if (BLANK.test(line)) {
      if (blank === -1) blank = pos;
    } else {
      if (blank !== -1 && !INDENTED.test(line) && !(listed && LIST_ITEM.test(line))) {
        if (content) blocks.push(text.slice(start, blank - 1));
        start = pos;
        listed = false;
      } else if (!content) {
        start = pos;
      }
      content = true;
      if (HAS_LIST_ITEM.test(line)) listed = true;
      blank = -1;
      const marker = FENCE_OPEN.exec(line)?.[1];
      if (
        marker &&
        !(marker[0] === '`' && line.slice(line.indexOf(marker) + marker.length).includes('`'))
      )
        fence = marker;
      else html = htmlEnd(line);
    }
    if (nl === -1) break;
    pos = nl + 1;
  }
  return { blocks, offset: start };
}

// A closing fence: the opening's character, at least as many, nothing after but spaces.
function closesFence(line: string, fence: string): boolean {
  const match = /^ {0,3}(`+|~+)[ \t]*$/.exec(line);
  return match !== null && match[1][0] === fence[0] && match[1].length >= fence.length;
}

// The end of a raw HTML block this line opens, unless the line already closes it.
function htmlEnd(line: string): RegExp | null {
  for (const [open, close] of HTML_BLOCKS)
    if (open.test(line)) return close.test(line.slice(line.indexOf('<') + 2)) ? null : close;
  return null;
}

/** The text's blocks; without `complete`, its last line may still grow. */
export function splitBlocks(text: string, complete: boolean): MarkdownSplit {
  const { blocks, offset } = scan(text, 0, complete);
  return { finished: blocks, rest: text.slice(offset) };
}

/**
 * A splitter for one growing text: while the text only grows, the scan goes on from the
 * last cut instead of reading the whole text again.
 */
export function blockSplitter(): (text: string, complete: boolean) => MarkdownSplit {
  let last = '';
  let finished: string[] = [];
  let offset = 0;
  return (text, complete) => {
    if (!text.startsWith(last)) {
      finished = [];
      offset = 0;
    }
    const next = scan(text, offset, complete);
    const blocks = next.blocks.length > 0 ? [...finished, ...next.blocks] : finished;
    // Cuts found with the last line taken as complete are not kept: that line may yet grow.
    if (!complete) {
      last = text;
      finished = blocks;
      offset = next.offset;
    }
    return { finished: blocks, rest: text.slice(next.offset) };
  };
}
