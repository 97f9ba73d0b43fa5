import { describe, expect, it } from 'vitest';
import { plainTextToHtml } from './cleanHtml';
import { htmlToPlainText } from './plainText';

describe('plain text of editor HTML', () => {
  const cases: [string, string, string][] = [
    ['line breaks', 'a<br>b', 'a\nb'],
    ['blocks end lines', '<div>a</div><div>b</div>c', 'a\nb\nc'],
    ['an empty block is a blank line', '<div>a</div><div><br></div><div>b</div>', 'a\n\nb'],
    ['paragraphs', '<p>one</p><p>two</p>', 'one\ntwo'],
    ['bullets', 'x<ul><li>a</li><li>b</li></ul>y', 'x\n• a\n• b\ny'],
    [
      'numbers skip empty items',
      '<ol><li>a</li><li> <br></li><li>&nbsp;</li><li>b</li></ol>',
      '1. a\n2. b',
    ],
    ['non-breaking spaces', 'a&nbsp;&nbsp;b', 'a  b'],
    ['many newlines fold to two', 'a<br><br><br><br>b', 'a\n\nb'],
    ['trimmed', '<div><br></div>  a  <div><br></div>', 'a'],
    ['inline formatting adds nothing', '<b>a</b><i>b</i><span>c</span>', 'abc'],
    ['nested lists', '<ul><li>a<ul><li>b</li></ul></li></ul>', '• a\n• b'],
  ];

  it.each(cases)('%s', (_name, html, text) => {
    expect(htmlToPlainText(html)).toBe(text);
  });

  it('gives back the text that was loaded as plain text', () => {
    const text = 'Здравствуйте!\n\nСпасибо за письмо.\nДо встречи';
    expect(htmlToPlainText(plainTextToHtml(text))).toBe(text);
  });
});
