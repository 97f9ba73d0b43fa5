// Splitting a growing Markdown text into blocks, so that while an answer streams only its
// last block is parsed again: the blocks before it no longer change.

const FENCE = /^\s*(`{3,}|~{3,})/;

/**
 * The text cut at blank lines that lie outside fenced code and are not followed by an
 * indented line (which would continue a list item). Joining the blocks with "\n\n" gives
 * back the text up to its blank-line runs.
 */
export function markdownBlocks(text: string): string[] {
  const lines = text.split('\n');
  const blocks: string[] = [];
  let current: string[] = [];
  let fence: string | null = null;
  for (let i = 0; i < lines.length; i++) {
    const line = lines[i];
    const marker = FENCE.exec(line)?.[1];
    if (marker) {
      if (fence === null) fence = marker[0];
      else if (marker[0] === fence) fence = null;
    }
    const blank = line.trim() === '';
    const next = lines[i + 1];
    const continues = next !== undefined && /^\s/.test(next) && next.trim() !== '';
    if (blank && fence === null && !continues) {
      if (current.length > 0) blocks.push(current.join('\n'));
      current = [];
      continue;
    }
    current.push(line);
  }
  if (current.length > 0 || blocks.length === 0) blocks.push(current.join('\n'));
  return blocks;
}
