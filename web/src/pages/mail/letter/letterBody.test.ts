import { describe, expect, it } from 'vitest';
import { buildLetterDocument, contentIds, substituteInlineImages } from './letterDocument';
import { foldedHead } from './quoteFold';
import { isTableStyled } from './tableStyled';

describe('table-styled letters', () => {
  const cases: [string, string, boolean][] = [
    ['bordered table', '<table border="1"><tr><td>a</td></tr></table>', true],
    ['unquoted border', '<TABLE width=100 BORDER=2>', true],
    ['zero border', '<table border="0"><tr><td>a</td></tr></table>', false],
    ['cell bgcolor', '<table><tr><td bgcolor="#eee">a</td></tr></table>', true],
    ['row background style', '<tr style="background-color: #f00">', true],
    ['cell border side style', '<td style="border-bottom: 1px solid">', true],
    ['col background', '<col style="background:#fff">', true],
    ['plain table', '<table><tr><td style="padding:4px">a</td></tr></table>', false],
    [
      'style element with background and cells',
      '<style>.x{background:#eee}</style><td>a</td>',
      true,
    ],
    ['style element without cells', '<style>.x{background:#eee}</style><p>a</p>', false],
    ['style element without background', '<style>td{color:red}</style><td>a</td>', false],
    ['nothing', '', false],
  ];
  it.each(cases)('%s', (_name, html, expected) => {
    expect(isTableStyled(html)).toBe(expected);
  });
});

describe('quote folding', () => {
  const text = 'Да, подходит.\n\n> Добрый день! Подойдёт среда?';
  it('shows the trimmed text before the quote', () => {
    expect(foldedHead({ body_text: text, quote_offset: 15 })).toBe('Да, подходит.');
  });

  it('counts the offset in characters, not UTF-16 units', () => {
    expect(foldedHead({ body_text: '👍 ок\n> цитата', quote_offset: 4 })).toBe('👍 ок');
  });

  const none: [string, Parameters<typeof foldedHead>[0]][] = [
    ['no offset', { body_text: text, quote_offset: null }],
    ['no text', { body_text: '', quote_offset: 3 }],
    ['table-styled', { body_text: text, quote_offset: 15, body_html: '<table border=1>' }],
    ['nothing before the quote', { body_text: '  \n> q', quote_offset: 3 }],
    ['offset past the end', { body_text: 'abc', quote_offset: 3 }],
  ];
  it.each(none)('does not fold with %s', (_name, letter) => {
    expect(foldedHead(letter)).toBeNull();
  });
});

describe('inline images', () => {
  const html =
    '<p><img src="cid:logo@x"><img src=\'CID:<chart>\'><img src="cid:logo@x"><img src="https://e.ru/a.png"></p>';

  it('lists each content id once', () => {
    expect(contentIds(html)).toEqual(['logo@x', 'chart']);
  });

  it('substitutes fetched images and hides the ones that could not be fetched', () => {
    const out = substituteInlineImages(html, new Map([['logo@x', 'blob:local/1']]));
    const doc = new DOMParser().parseFromString(out, 'text/html');
    const images = Array.from(doc.images);
    expect(images.map((image) => image.getAttribute('src'))).toEqual([
      'blob:local/1',
      null,
      'blob:local/1',
      'https://e.ru/a.png',
    ]);
    expect(images[1].hasAttribute('data-unresolved')).toBe(true);
  });
});

describe('frame document', () => {
  const colors = { text: '#111', muted: '#555', accent: '#35a', line: '#ccc', surface: '#eee' };

  it('starts with the style block and keeps table colours only for table-styled letters', () => {
    const plain = buildLetterDocument('<p>x</p>', {
      look: 'app',
      colors,
      tableStyled: false,
      images: new Map(),
    });
    expect(plain.startsWith('<style>')).toBe(true);
    expect(plain.endsWith('<p>x</p>')).toBe(true);
    expect(plain).toContain('body * {');
    const styled = buildLetterDocument('<table border=1>', {
      look: 'app',
      colors,
      tableStyled: true,
      images: new Map(),
    });
    expect(styled).toContain('body *:not(table):not(table *)');
    expect(styled).toContain('#aeb6c2');
  });

  it('uses the plain white look when asked for the original', () => {
    const doc = buildLetterDocument('<p>x</p>', {
      look: 'original',
      colors,
      tableStyled: false,
      images: new Map(),
    });
    expect(doc).toContain('#16181c');
    expect(doc).toContain('padding: 12px 14px');
    expect(doc).not.toContain(colors.text);
  });
});
