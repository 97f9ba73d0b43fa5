import { describe, expect, it } from 'vitest';
import { buildLetterDocument, contentIds, substituteInlineImages } from './letterDocument';
import { hasRemoteContent } from './remoteImages';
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

  it('starts with its policy, then the style block; table colours only for table-styled letters', () => {
    const plain = buildLetterDocument('<p>x</p>', {
      look: 'app',
      colors,
      tableStyled: false,
      images: new Map(),
      remoteContent: false,
    });
    const head = new DOMParser().parseFromString(plain, 'text/html').head;
    expect(head.querySelector('base')?.getAttribute('target')).toBe('_blank');
    expect(head.querySelector('meta[name=referrer]')?.getAttribute('content')).toBe('no-referrer');
    expect(
      head.querySelector('meta[http-equiv=Content-Security-Policy]')?.getAttribute('content'),
    ).toBe(
      "default-src 'none'; img-src data: blob:; style-src 'unsafe-inline'; font-src data:; media-src data: blob:",
    );
    expect(plain).toMatch(/^<meta [^]*<base target="_blank"><style>/);
    expect(plain.endsWith('<p>x</p>')).toBe(true);
    expect(plain).toContain('body * {');
    const styled = buildLetterDocument('<table border=1>', {
      look: 'app',
      colors,
      tableStyled: true,
      images: new Map(),
      remoteContent: false,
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
      remoteContent: false,
    });
    expect(doc).toContain('#16181c');
    expect(doc).toContain('padding: 12px 14px');
    expect(doc).not.toContain(colors.text);
  });
});

describe('remote content in letters', () => {
  const cases: [string, string, boolean][] = [
    ['image', '<img src="https://t.example/p.gif">', true],
    ['protocol-relative image', "<img src='//t.example/p.gif'>", true],
    ['srcset', '<img srcset="http://t.example/a.png 2x">', true],
    ['css background', '<p style="background-image: url( https://t.example/b.png)">', true],
    ['style sheet', '<link rel="stylesheet" href="https://t.example/s.css">', true],
    ['import', '<style>@import "https://t.example/s.css";</style>', true],
    ['table background', '<td background="http://t.example/bg.jpg">', true],
    ['links only', '<a href="https://example.org/news">Новости</a>', false],
    ['inline image', '<img src="cid:logo@x">', false],
    ['data image', '<img src="data:image/png;base64,AAAA">', false],
    ['plain text mentioning an address', '<p>см. https://example.org</p>', false],
  ];
  it.each(cases)('%s', (_name, html, expected) => {
    expect(hasRemoteContent(html)).toBe(expected);
  });
});
