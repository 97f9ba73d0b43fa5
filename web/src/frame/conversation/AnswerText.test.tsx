import { render } from '@testing-library/react';
import { describe, expect, test } from 'vitest';
import { MarkdownView } from '@/frame/components/MarkdownView';
import { AnswerText } from './AnswerText';
import { blockSplitter, splitBlocks } from './blocks';

// Texts whose reading depends on what lies across a blank line.
const TRICKY: [string, string][] = [
  ['a list continued across a blank line', '- один\n- два\n\n- три\n\nПосле списка.'],
  ['numbering continued over blank lines', '1. раз\n\n\n2. два\n\n3) другой список\n\nТекст'],
  [
    'a list item with an indented paragraph and a nested list',
    '- пункт\n\n  продолжение\n\n  - вложенный\n\nдальше',
  ],
  [
    'fenced code with blank lines',
    'До\n\n```js\nconst a = 1;\n\n\nconst b = 2;\n```\n\nПосле\n\n~~~~\nx\n\n~~~\ny\n~~~~\n\nКонец',
  ],
  ['a fence that never closes', 'Текст\n\n```\nкод\n\nещё'],
  ['indented code with blank lines', 'Текст\n\n    код 1\n\n    код 2\n\nТекст'],
  ['tables', '| a | b |\n|---|:-:|\n| 1 | **2** |\n\n| c |\n|---|\n| 3 |\n\nТекст'],
  [
    'reference-style links',
    'См. [документ][doc] и [сайт].\n\nЕщё абзац.\n\n[doc]: https://example.org/doc "Док"\n[сайт]: https://example.org',
  ],
  ['footnotes', 'Текст[^1] и ещё[^2].\n\n[^1]: Сноска.\n\n[^2]: Вторая.'],
  ['nested quotes', '> цитата\n> > вложенная\n>\n> продолжение\n\n> новая цитата\n\nтекст'],
  [
    'raw HTML running over blank lines',
    'До\n\n<!--\n\nкомментарий\n\n-->\n\n<pre>\n\nx\n</pre>\n\nПосле',
  ],
  [
    'headings, rules, task lists, autolinks',
    '# Заголовок\n\nТекст https://example.org\n\n---\n\n- [x] готово\n- [ ] нет\n\nSetext\n===\n\n~~зачёркнуто~~',
  ],
  ['lines that only look blank', 'а\n\u00a0\nб\n\n\tв\n\nг'],
];

describe('answer text', () => {
  test.each(TRICKY)('%s: streamed in, it ends as the whole text rendered at once', (_, text) => {
    const { container, rerender } = render(<AnswerText text="" streaming />);
    for (let end = 1; end <= text.length; end++)
      rerender(<AnswerText text={text.slice(0, end)} streaming />);
    rerender(<AnswerText text={text} streaming={false} />);
    const whole = render(<MarkdownView className="answer-text">{text}</MarkdownView>);
    expect(container.innerHTML).toBe(whole.container.innerHTML);
  });

  test.each(TRICKY)('%s: a block once finished stays as it is', (_, text) => {
    const { finished } = splitBlocks(text, true);
    const split = blockSplitter();
    for (let end = 0; end <= text.length; end++) {
      const growing = split(text.slice(0, end), false);
      expect(growing).toEqual(splitBlocks(text.slice(0, end), false));
      expect(finished.slice(0, growing.finished.length)).toEqual(growing.finished);
    }
  });

  test.each([
    ['paragraphs', 'Один\n\nДва\n\n\nТри', ['Один', 'Два'], 'Три'],
    [
      'a fence keeps its blank lines',
      'До\n\n```\nа\n\nб\n```\n\nПосле',
      ['До', '```\nа\n\nб\n```'],
      'После',
    ],
    ['a loose list stays one block', '- а\n\n- б\n\nТекст', ['- а\n\n- б'], 'Текст'],
    ['an indented line continues the block', '- а\n\n  б\n\nТекст', ['- а\n\n  б'], 'Текст'],
    ['an unclosed fence holds the rest', '```\nx\n\ny', [], '```\nx\n\ny'],
    ['a trailing blank line', 'Один\n\n', [], 'Один\n\n'],
  ])('cuts: %s', (_, text, finished, rest) => {
    expect(splitBlocks(text, true)).toEqual({ finished, rest });
  });

  test('the last line is not cut off while it may still grow', () => {
    expect(splitBlocks('Один\n\n- ', false)).toEqual({ finished: [], rest: 'Один\n\n- ' });
    expect(splitBlocks('Один\n\nДва\n', false)).toEqual({ finished: ['Один'], rest: 'Два\n' });
  });
});
