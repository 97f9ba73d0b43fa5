import { memo, useMemo } from 'react';
import { MarkdownView } from '../components/MarkdownView';
import { markdownBlocks } from './blocks';

// A finished block never changes again, so it is parsed once and kept.
const Block = memo(function Block({ text }: { text: string }) {
  return <MarkdownView className="answer-block">{text}</MarkdownView>;
});

/**
 * An answer's Markdown. While it streams, each block is rendered on its own and only the
 * growing last one is parsed again, so a long answer costs the same per delta as a short
 * one; once finished it is rendered as one text, which footnotes and references need.
 */
export function AnswerText({ text, streaming }: { text: string; streaming: boolean }) {
  const blocks = useMemo(() => (streaming ? markdownBlocks(text) : null), [text, streaming]);
  if (!blocks) return <MarkdownView className="answer-text">{text}</MarkdownView>;
  return (
    <div className="answer-text answer-streaming">
      {blocks.map((block, index) => (
        <Block key={index} text={block} />
      ))}
    </div>
  );
}
