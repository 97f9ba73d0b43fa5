import { createContext, memo, useContext, useMemo } from 'react';
import type { Element, Parent, Root } from 'hast';
import type { Components } from 'react-markdown';
import { MarkdownContent } from '@/frame/components/MarkdownView';
import { renderedEnd, type TailProbe } from './tail';

const TAIL = 'answer-tail';
const TailText = createContext('');

// Words added since the parse, shown as a text of their own right after the parsed text's
// last one: the page reads (and copies, and finds) them as one run.
function Tail() {
  return useContext(TailText) || null;
}

// Elements whose text runs on with the words added after their last text or inline element.
const RUNS_ON = new Set(['p', 'li', 'h1', 'h2', 'h3', 'h4', 'h5', 'h6', 'td', 'th']);
// Elements that hold blocks: the text's end is looked for inside them.
const HOLDS_BLOCKS = new Set(['ul', 'ol', 'li', 'blockquote', 'table', 'thead', 'tbody', 'tr']);

// The last child that comes from the source (the line breaks between blocks do not).
function lastFromSource(parent: Parent) {
  for (let i = parent.children.length - 1; i >= 0; i--)
    if (parent.children[i].position) return parent.children[i];
  return null;
}

// A place for the words added later, right after what the text's end renders as: if that is
// a block's own text or inline element (not a link's text, not code), and it ends where the
// source does (the rules in tail.ts expect that).
function tailSlot(text: string, probe: TailProbe) {
  return () => (tree: Root) => {
    probe.slotted = null;
    let parent: Parent = tree;
    for (;;) {
      const last = lastFromSource(parent);
      if (!last || last.type === 'comment' || last.type === 'doctype') return;
      const tag = 'tagName' in parent ? String(parent.tagName) : '';
      if (last.type === 'element' && HOLDS_BLOCKS.has(last.tagName)) parent = last;
      else if (last.type === 'element' && RUNS_ON.has(last.tagName)) parent = last;
      else if (!RUNS_ON.has(tag) || last.position?.end.offset !== renderedEnd(text)) return;
      else {
        const slot: Element = { type: 'element', tagName: TAIL, properties: {}, children: [] };
        parent.children.splice(parent.children.indexOf(last) + 1, 0, slot);
        probe.slotted = text;
        return;
      }
    }
  };
}

// The slot is an element of our own, drawn by Tail (react-markdown knows only HTML names).
const tailComponents = { [TAIL]: Tail } as Components;

const Parsed = memo(function Parsed({ text, probe }: { text: string; probe: TailProbe }) {
  const extend = useMemo(
    () => ({ rehypePlugins: [tailSlot(text, probe)], components: tailComponents }),
    [text, probe],
  );
  return <MarkdownContent extend={extend}>{text}</MarkdownContent>;
});

/**
 * The block still being written: `text` as parsed, then `tail`, the words added since,
 * in place at the end of its last text.
 */
export function LiveBlock({ text, tail, probe }: { text: string; tail: string; probe: TailProbe }) {
  return (
    <TailText.Provider value={tail}>
      <Parsed text={text} probe={probe} />
    </TailText.Provider>
  );
}
