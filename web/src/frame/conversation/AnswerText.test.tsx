import { render } from '@testing-library/react';
import { describe, expect, test } from 'vitest';
import { MarkdownView } from '@/frame/components/MarkdownView';
import { AnswerText } from './AnswerText';
import { blockSplitter, hasDefinitions, splitBlocks } from './blocks';
import { plainTail } from './tail';

// Texts whose reading depends on what lies across a blank line.
const TRICKY: [string, string][] = [
  ['a list continued across a blank line', '- один\n- два\n\n- три\n\nПосле списка.'],
  [
    'lists after a paragraph, a quoted list and numbered text',
    'Текст\n\n- а\n\n> - б\n\n- в\n\nтекст\n1. г\n\n2. д\n\nтекст\n\n3. е',
  ],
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

// Texts where words added at the end may or may not continue the last text as it stands.
const GROWING: [string, string][] = [
  [
    'words, emphasis and links in a paragraph',
    'Один **два** три _четыре_ [пять](https://example.org) шесть семь',
  ],
  ['emphasis closed by underscores next to a letter', '_а_б и __в__г д'],
  ['a heading and its closing sequence', '## Заголовок # раз ## два ##'],
  [
    'autolinks being typed',
    'см www.example.org и https://example.org/путь и user@example.org далее',
  ],
  ['list items, quotes, nesting', '- один два\n- три\n  четыре\n\n> цитата пять\n> - шесть семь'],
  ['a fence opened under a paragraph', 'Текст\n```js\nconst a = 1\n```\nпосле'],
  ['a table row with more cells than the head', '| a | b |\n|---|---|\n| 1 | 2 | 3 4 |'],
  ['a definition', 'См [док] далее\n[док]: https://example.org/doc слово'],
  ['entities and escapes', 'а &amp б &copy в \\\\ г \\* д'],
  ['indented code after a list item', '- пункт\n\n      код раз\n  текст два'],
  ['trailing spaces and a hard break', 'раз  \nдва   три    '],
  ['raw HTML', 'а <span>б</span> в <b'],
  [
    'task boxes and empty items',
    '- [ ] раз\n- [x]  два\n\nтекст\n1. три\n\nтекст\n* четыре\n-  пять',
  ],
  ['rules and underlines', 'раз\n=== два\n\n- - - три\n\n*** четыре\n\nтекст\n--- пять'],
  [
    'prose signs after words',
    'Раз, два. Три! Четыре? Пять: шесть; «семь» — восемь – девять... 2026. Конец',
  ],
  [
    'signs inside words and numbers opening lines',
    'см www.example.org, http://example.org: а,б 3.14\n1. пункт\n\nтекст\n2026. год',
  ],
  [
    'a line opened by marks',
    '**Итог:** раз два, «три» `код` четыре [ссылка](https://example.org) пять',
  ],
];

// What the answer shows: its elements, with the parts that group its finished blocks taken
// away (they are plain boxes).
function shown(container: HTMLElement) {
  const copy = container.cloneNode(true) as HTMLElement;
  for (const part of copy.querySelectorAll('.answer-part')) part.replaceWith(...part.childNodes);
  return copy.innerHTML;
}

// Streams the text in one character at a time and hands each rendered prefix to `check`.
function streamIn(text: string, check: (prefix: string, html: string) => void) {
  const { container, rerender } = render(<AnswerText text="" streaming />);
  for (let end = 1; end <= text.length; end++) {
    rerender(<AnswerText text={text.slice(0, end)} streaming />);
    check(text.slice(0, end), shown(container));
  }
  rerender(<AnswerText text={text} streaming={false} />);
  return shown(container);
}

function wholeHtml(text: string) {
  return render(<MarkdownView className="answer-text">{text}</MarkdownView>).container.innerHTML;
}

describe('answer text', () => {
  // Definitions are read across the whole text only once it is finished: until then a
  // reference before them shows as typed.
  test.each([...GROWING, ...TRICKY])(
    '%s: every streamed prefix shows what the prefix rendered at once shows',
    (_, text) => {
      const final = streamIn(text, (prefix, html) => {
        if (!hasDefinitions(prefix)) expect(html, prefix).toBe(wholeHtml(prefix));
      });
      expect(final).toBe(wholeHtml(text));
    },
  );

  // A parse would give one text for the words after the last sign; drawn without one, the
  // words added since the parse are a text of their own.
  test.each([
    [
      'a paragraph',
      [
        'Один **два**',
        'Один **два** три',
        'Один **два** три четыре ',
        'Один **два** три четыре пять',
      ],
      'p',
      ['Один ', 'два', ' три', ' четыре пять'],
    ],
    ['a list item', ['- раз\n- два', '- раз\n- два три'], 'li:last-child', ['два', ' три']],
    ['a heading', ['## Раз', '## Раз два'], 'h2', ['Раз', ' два']],
  ])(
    'added words are drawn after the parsed text, without a parse: %s',
    (_, texts, where, runs) => {
      const { container, rerender } = render(<AnswerText text={texts[0]} streaming />);
      for (const text of texts.slice(1)) rerender(<AnswerText text={text} streaming />);
      const parent = container.querySelector(where)!;
      expect([...parent.childNodes].map((node) => node.textContent)).toEqual(runs);
      rerender(<AnswerText text={texts.at(-1)!} streaming={false} />);
      expect(shown(container)).toBe(wholeHtml(texts.at(-1)!));
    },
  );

  test.each([
    ['words after words', 'раз два', 'раз два три 4', ' три 4'],
    ['spaces are held back', 'раз ', 'раз два  ', ' два'],
    ['a sign that ends a word', 'раз', 'раз, два. «Три»!', ', два. «Три»!'],
    ['a sign inside a word', 'см www', 'см www.example', null],
    ['a sign right before more of the word', 'см www.', 'см www.e', null],
    ['a number with a period opening a line', 'текст\n1', 'текст\n1. раз', null],
    ['a sign that is Markdown', 'раз', 'раз (два)', null],
    ['a last word with signs', 'см www.example', 'см www.exampleorg', null],
    ['a delimiter right before', 'раз **два**', 'раз **два**три', null],
    ['after a delimiter and a space', 'раз **два** ', 'раз **два** три', ' три'],
    ['an empty item', 'текст\n1. ', 'текст\n1. раз', null],
    ['a list marker alone', '- ', '- раз', null],
    ['indented code', '    код', '    код раз', null],
    ['a text that does not continue', 'раз два', 'раз три', null],
  ])('tail: %s', (_, parsed, text, tail) => {
    expect(plainTail(parsed, text)).toBe(tail);
  });

  test.each(TRICKY)('%s: streamed in, it ends as the whole text rendered at once', (_, text) => {
    expect(streamIn(text, () => {})).toBe(wholeHtml(text));
  });

  test('finished blocks stay in their parts from the first delta to the end', () => {
    const text = Array.from({ length: 70 }, (_, i) => `Абзац ${i + 1}.`).join('\n\n');
    const { container, rerender } = render(<AnswerText text="" streaming />);
    const parts = new Set<Element>();
    for (let end = 1; end <= text.length; end += 7) {
      rerender(<AnswerText text={text.slice(0, end)} streaming />);
      for (const part of container.querySelectorAll('.answer-part')) parts.add(part);
    }
    rerender(<AnswerText text={text} streaming={false} />);
    const final = [...container.querySelectorAll('.answer-text > .answer-part')];
    expect(final.map((part) => part.querySelectorAll(':scope > p').length)).toEqual([32, 32, 6]);
    // Every part ever drawn is still the one shown: none was drawn again.
    expect([...parts]).toEqual(final);
    expect(shown(container)).toBe(wholeHtml(text));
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
    [
      'a list after a paragraph is a block of its own',
      'Текст\n\n- а\n- б\n\nТекст',
      ['Текст', '- а\n- б'],
      'Текст',
    ],
    [
      'a paragraph with a list keeps the items after it',
      'Текст\n- а\n\n- б',
      [],
      'Текст\n- а\n\n- б',
    ],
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
