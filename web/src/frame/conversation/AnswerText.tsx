import { Fragment, memo, useMemo, useState } from 'react';
import { MarkdownContent, MarkdownView } from '@/frame/components/MarkdownView';
import { blockSplitter, hasDefinitions, splitBlocks } from './blocks';
import { LiveBlock } from './LiveBlock';
import { liveTracker } from './tail';

// Finished blocks are drawn in parts of this many, each a box of its own: a delta passes
// every full part by whole, and the browser lays out and paints the answer's few parts, not
// its many blocks, each frame.
const GROUP = 32;

// A block's text does not change once it is finished, so it is parsed once and kept.
const Block = memo(function Block({ text }: { text: string }) {
  return <MarkdownContent>{text}</MarkdownContent>;
});

const Group = memo(
  function Group({ first, texts }: { first: number; texts: string[] }) {
    return (
      <div className="answer-part">
        {texts.map((text, index) => (
          <Fragment key={index}>
            {first + index > 0 ? '\n' : null}
            <Block text={text} />
          </Fragment>
        ))}
      </div>
    );
  },
  (before, after) =>
    before.first === after.first &&
    before.texts.length === after.texts.length &&
    before.texts.every((text, index) => text === after.texts[index]),
);

/**
 * An answer's Markdown, rendered block by block into one box: while it streams only its
 * growing end is parsed again, so a long answer costs the same per delta as a short one,
 * and words that only carry on its last text are added without a parse (see tail.ts).
 * An answer shown finished from the start is parsed as a whole, which gives the same.
 * The blocks give the very elements the whole text gives, line breaks between them
 * included, only grouped in parts that are plain boxes (margins run through them as
 * between the blocks themselves), so the finished answer keeps what is drawn. An answer
 * with footnotes or link references is drawn once more as a whole when it is finished, as
 * those need.
 */
export function AnswerText({ text, streaming }: { text: string; streaming: boolean }) {
  const split = useMemo(() => blockSplitter(), []);
  const track = useMemo(() => liveTracker(), []);
  // An answer that was never drawn streaming has no blocks to keep: one parse is cheaper.
  const [grew] = useState(streaming);
  if (!streaming && (!grew || hasDefinitions(text)))
    return <MarkdownView className="answer-text">{text}</MarkdownView>;
  const { finished, rest } = split(text, !streaming);
  // While the first line after a blank one still grows, the text before that line is drawn
  // as the block it will most likely be, so it is parsed once and not again with that line.
  const ahead = streaming ? splitBlocks(rest, true) : { finished: [], rest };
  const blocks = [...finished, ...ahead.finished];
  const open = /^[ \t\n]*$/.test(ahead.rest) ? null : ahead.rest;
  if (open !== null && !streaming) blocks.push(open);
  const groups: string[][] = [];
  for (let first = 0; first < blocks.length; first += GROUP)
    groups.push(blocks.slice(first, first + GROUP));
  let block = null;
  if (open !== null && streaming) {
    const { parsed, tail, probe } = track(blocks.length, open);
    block = (
      <Fragment key="live">
        {blocks.length > 0 ? '\n' : null}
        <LiveBlock text={parsed} tail={tail} probe={probe} />
      </Fragment>
    );
  }
  return (
    <div className="markdown answer-text">
      {groups.map((texts, index) => (
        <Group key={index} first={index * GROUP} texts={texts} />
      ))}
      {block}
    </div>
  );
}
