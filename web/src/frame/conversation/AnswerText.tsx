import { Fragment, memo, useMemo } from 'react';
import { MarkdownContent, MarkdownView } from '@/frame/components/MarkdownView';
import { blockSplitter, hasDefinitions } from './blocks';

// A finished block never changes again, so it is parsed once and kept.
const Block = memo(function Block({ text }: { text: string }) {
  return <MarkdownContent>{text}</MarkdownContent>;
});

// The finished blocks change only when one more is finished; a delta passes them by whole.
const Finished = memo(function Finished({ blocks }: { blocks: string[] }) {
  return blocks.map((block, index) => (
    <Fragment key={index}>
      {index > 0 ? '\n' : null}
      <Block text={block} />
    </Fragment>
  ));
});

/**
 * An answer's Markdown, rendered block by block into one box: while it streams only the
 * growing last block is parsed again, so a long answer costs the same per delta as a short
 * one. The blocks give the very elements the whole text gives, line breaks between them
 * included, so the finished answer keeps what is drawn. An answer with footnotes or link
 * references is drawn once more as a whole when it is finished, as those need.
 */
export function AnswerText({ text, streaming }: { text: string; streaming: boolean }) {
  const split = useMemo(() => blockSplitter(), []);
  if (!streaming && hasDefinitions(text))
    return <MarkdownView className="answer-text">{text}</MarkdownView>;
  const { finished, rest } = split(text, !streaming);
  const growing = !/^[ \t\n]*$/.test(rest);
  return (
    <div className="markdown answer-text" data-live={streaming || undefined}>
      <Finished blocks={finished} />
      {growing && finished.length > 0 ? '\n' : null}
      {growing ? <Block text={rest} /> : null}
    </div>
  );
}
