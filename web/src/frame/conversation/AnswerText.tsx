import { memo, useMemo } from 'react';
import { MarkdownView } from '@/frame/components/MarkdownView';
import { markdownBlocks } from './blocks';

// A finished block never changes again, so it is parsed once and kept.
const Block = memo(function Block({ text }: { text: string }) {
  return <MarkdownView className="answer-block">{text}</MarkdownView>;
});

// Footnotes and link references tie blocks together; such an answer is parsed as a whole.
const CROSS_REFERENCE = /^ {0,3}\[[^\]]+\]:/m;

/**
 * An answer's Markdown, rendered block by block: while it streams only the growing last
 * block is parsed again, so a long answer costs the same per delta as a short one, and the
 * finished answer keeps the blocks already drawn. An answer with footnotes or link
 * references is drawn once more as a whole when it is finished, as those need.
 */
export function AnswerText({ text, streaming }: { text: string; streaming: boolean }) {
  const blocks = useMemo(
    () => (streaming || !CROSS_REFERENCE.test(text) ? markdownBlocks(text) : null),
    [text, streaming],
  );
  if (!blocks) return <MarkdownView className="answer-text">{text}</MarkdownView>;
  return (
    <div className="answer-text answer-blocks" data-live={streaming || undefined}>
      {blocks.map((block, index) => (
        <Block key={index} text={block} />
      ))}
    </div>
  );
}
