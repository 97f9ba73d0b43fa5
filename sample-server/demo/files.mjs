// Small real files made in code for the demo mailbox: PNG pictures, PDF
// documents with Russian text, a WAV voice note and ZIP-based archives.
import { deflateSync } from 'node:zlib';

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

export function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

// --- PNG -------------------------------------------------------------------

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'latin1');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}

// `rgb` holds 8-bit red, green and blue for each pixel, row by row.
export function png(width, height, rgb) {
  const raw = Buffer.alloc((width * 3 + 1) * height);
  for (let y = 0; y < height; y++) {
    rgb.copy(raw, y * (width * 3 + 1) + 1, y * width * 3, (y + 1) * width * 3);
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;
  header[9] = 2;
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(raw)),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

// --- PDF -------------------------------------------------------------------
// Text uses a single-byte encoding laid out like Windows-1251, declared with
// glyph names (so viewers pick Cyrillic glyphs from a substitute font) and a
// ToUnicode map (so text can be selected and extracted).

const cyrName = (offset, i) => `afii${offset + i + (i >= 6 ? 1 : 0)}`;

const PDF_CODES = new Map();
for (let c = 0x20; c < 0x7f; c++) PDF_CODES.set(String.fromCharCode(c), c);
for (let i = 0; i < 32; i++) {
  PDF_CODES.set(String.fromCharCode(0x410 + i), 0xc0 + i);
  PDF_CODES.set(String.fromCharCode(0x430 + i), 0xe0 + i);
}
PDF_CODES.set('Ё', 0xa8).set('ё', 0xb8).set('№', 0xb9);
PDF_CODES.set('«', 0xab).set('»', 0xbb).set('–', 0x96).set('—', 0x97);

const DIFFERENCES = [
  '150 /endash /emdash',
  '168 /afii10023',
  '171 /guillemotleft',
  '184 /afii10071 /afii61352',
  '187 /guillemotright',
  `192 ${Array.from({ length: 32 }, (_, i) => `/${cyrName(10017, i)}`).join(' ')}`,
  Array.from({ length: 32 }, (_, i) => `/${cyrName(10065, i)}`).join(' '),
].join(' ');

function toUnicodeMap() {
  const entries = [...PDF_CODES].filter(([, code]) => code >= 0x7f);
  const hex = (n, w) => n.toString(16).toUpperCase().padStart(w, '0');
  return [
    '/CIDInit /ProcSet findresource begin 12 dict begin begincmap',
    '/CMapName /Morvessa-1251 def /CMapType 2 def',
    '1 begincodespacerange <00> <FF> endcodespacerange',
    '1 beginbfrange <20> <7E> <0020> endbfrange',
    `${entries.length} beginbfchar`,
    ...entries.map(([ch, code]) => `<${hex(code, 2)}> <${hex(ch.charCodeAt(0), 4)}>`),
    'endbfchar endcmap CMapName currentdict /CMap defineresource pop end end',
  ].join('\n');
}

// Advance widths (per 1000 units) of Arial, which viewers substitute.
const ASCII_WIDTHS =
  '278 278 355 556 556 889 667 191 333 333 389 584 278 333 278 278 556 556 556 556 556 556 556 556 556 556 ' +
  '278 278 584 584 584 556 1015 667 667 722 722 667 611 778 722 278 500 667 556 833 722 778 667 778 722 667 ' +
  '611 722 667 944 667 667 611 278 278 278 469 556 333 556 556 500 556 556 278 556 556 222 222 500 222 833 ' +
  '556 556 556 556 333 500 278 556 500 722 500 500 500 334 260 334 584';
const UPPER_WIDTHS =
  '667 656 667 542 677 667 923 604 719 719 583 656 833 722 778 719 667 722 611 635 760 667 740 667 917 938 792 885 656 719 1010 722';
const LOWER_WIDTHS =
  '556 573 531 365 583 556 669 458 559 559 438 583 688 552 556 542 556 500 458 500 823 500 573 521 802 823 625 719 521 510 750 542';

function widths() {
  const table = new Array(224).fill(333);
  ASCII_WIDTHS.split(' ').forEach((w, i) => (table[i] = Number(w)));
  UPPER_WIDTHS.split(' ').forEach((w, i) => (table[0xc0 - 32 + i] = Number(w)));
  LOWER_WIDTHS.split(' ').forEach((w, i) => (table[0xe0 - 32 + i] = Number(w)));
  table[0xa8 - 32] = 667;
  table[0xb8 - 32] = 556;
  table[0xb9 - 32] = 1073;
  table[0xab - 32] = table[0xbb - 32] = 556;
  table[0x96 - 32] = 556;
  table[0x97 - 32] = 1000;
  return table.join(' ');
}

const pdfHex = (text) =>
  `<${[...text].map((ch) => (PDF_CODES.get(ch) ?? 0x3f).toString(16).padStart(2, '0')).join('')}>`;

function wrap(line, width) {
  const out = [];
  let current = '';
  for (const word of line.split(' ')) {
    if (current && current.length + word.length + 1 > width) {
      out.push(current);
      current = word;
    } else {
      current = current ? `${current} ${word}` : word;
    }
  }
  out.push(current);
  return out;
}

export function pdf(title, paragraphs) {
  const lines = paragraphs.flatMap((p) => (p === '' ? [''] : wrap(p, 88)));
  const text = [
    'BT',
    '/F1 16 Tf 56 780 Td',
    `${pdfHex(title)} Tj`,
    '/F1 10.5 Tf 0 -30 Td 15 TL',
    ...lines.map((l) => `${pdfHex(l)} '`),
    'ET',
  ].join('\n');
  const cmap = toUnicodeMap();
  const objects = [
    '<< /Type /Catalog /Pages 2 0 R >>',
    '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 5 0 R /Resources << /Font << /F1 4 0 R >> >> >>',
    `<< /Type /Font /Subtype /TrueType /BaseFont /Arial /FirstChar 32 /LastChar 255 /Widths [${widths()}] /FontDescriptor 7 0 R /Encoding << /Type /Encoding /BaseEncoding /WinAnsiEncoding /Differences [${DIFFERENCES}] >> /ToUnicode 6 0 R >>`,
    `<< /Length ${Buffer.byteLength(text)} >>\nstream\n${text}\nendstream`,
    `<< /Length ${Buffer.byteLength(cmap)} >>\nstream\n${cmap}\nendstream`,
    '<< /Type /FontDescriptor /FontName /Arial /Flags 32 /FontBBox [-665 -325 2000 1040] /ItalicAngle 0 /Ascent 905 /Descent -212 /CapHeight 716 /StemV 80 >>',
  ];
  let out = '%PDF-1.4\n';
  const offsets = [];
  objects.forEach((body, i) => {
    offsets.push(Buffer.byteLength(out));
    out += `${i + 1} 0 obj\n${body}\nendobj\n`;
  });
  const xref = Buffer.byteLength(out);
  out += `xref\n0 ${objects.length + 1}\n0000000000 65535 f \n`;
  out += offsets.map((o) => `${String(o).padStart(10, '0')} 00000 n \n`).join('');
  out += `trailer\n<< /Size ${objects.length + 1} /Root 1 0 R >>\nstartxref\n${xref}\n%%EOF\n`;
  return Buffer.from(out, 'latin1');
}

// --- WAV -------------------------------------------------------------------

// A short voice-like note: a few gliding tones with soft edges, 8 kHz mono.
export function wav(seconds = 1.6) {
  const rate = 8000;
  const count = Math.round(rate * seconds);
  const data = Buffer.alloc(count * 2);
  for (let i = 0; i < count; i++) {
    const t = i / rate;
    const syllable = Math.floor(t / 0.2);
    const f = 180 + 60 * Math.sin(syllable * 1.7) + 40 * Math.sin(t * 6);
    const env = Math.sin(Math.PI * ((t % 0.2) / 0.2)) ** 2;
    const v = Math.sin(2 * Math.PI * f * t) * 0.6 + Math.sin(4 * Math.PI * f * t) * 0.2;
    data.writeInt16LE(Math.round(v * env * 12000), i * 2);
  }
  const head = Buffer.alloc(44);
  head.write('RIFF', 0, 'latin1');
  head.writeUInt32LE(36 + data.length, 4);
  head.write('WAVEfmt ', 8, 'latin1');
  head.writeUInt32LE(16, 16);
  head.writeUInt16LE(1, 20);
  head.writeUInt16LE(1, 22);
  head.writeUInt32LE(rate, 24);
  head.writeUInt32LE(rate * 2, 28);
  head.writeUInt16LE(2, 32);
  head.writeUInt16LE(16, 34);
  head.write('data', 36, 'latin1');
  head.writeUInt32LE(data.length, 40);
  return Buffer.concat([head, data]);
}

// --- ZIP (stored entries; names in UTF-8, data as bytes or text) -----------

export function zip(entries) {
  const locals = [];
  const centrals = [];
  let offset = 0;
  for (const { name, data } of entries) {
    const nameBytes = Buffer.from(name, 'utf8');
    const bytes = Buffer.isBuffer(data) ? data : Buffer.from(data, 'utf8');
    const crc = crc32(bytes);
    const local = Buffer.alloc(30);
    local.writeUInt32LE(0x04034b50, 0);
    local.writeUInt16LE(20, 4);
    local.writeUInt16LE(0x0800, 6);
    local.writeUInt32LE(0x00210000, 10);
    local.writeUInt32LE(crc, 14);
    local.writeUInt32LE(bytes.length, 18);
    local.writeUInt32LE(bytes.length, 22);
    local.writeUInt16LE(nameBytes.length, 26);
    const central = Buffer.alloc(46);
    central.writeUInt32LE(0x02014b50, 0);
    central.writeUInt16LE(20, 4);
    central.writeUInt16LE(20, 6);
    central.writeUInt16LE(0x0800, 8);
    central.writeUInt32LE(0x00210000, 12);
    central.writeUInt32LE(crc, 16);
    central.writeUInt32LE(bytes.length, 20);
    central.writeUInt32LE(bytes.length, 24);
    central.writeUInt16LE(nameBytes.length, 28);
    central.writeUInt32LE(offset, 42);
    locals.push(local, nameBytes, bytes);
    centrals.push(central, nameBytes);
    offset += local.length + nameBytes.length + bytes.length;
  }
  const directory = Buffer.concat(centrals);
  const end = Buffer.alloc(22);
  end.writeUInt32LE(0x06054b50, 0);
  end.writeUInt16LE(entries.length, 8);
  end.writeUInt16LE(entries.length, 10);
  end.writeUInt32LE(directory.length, 12);
  end.writeUInt32LE(offset, 16);
  return Buffer.concat([...locals, directory, end]);
}

const xmlEscape = (s) => s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');

// A minimal Word document: the three parts a reader needs.
export function docx(paragraphs) {
  const body = paragraphs
    .map((p) => `<w:p><w:r><w:t xml:space="preserve">${xmlEscape(p)}</w:t></w:r></w:p>`)
    .join('');
  return zip([
    {
      name: '[Content_Types].xml',
      data: '<?xml version="1.0" encoding="UTF-8" standalone="yes"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/></Types>',
    },
    {
      name: '_rels/.rels',
      data: '<?xml version="1.0" encoding="UTF-8" standalone="yes"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>',
    },
    {
      name: 'word/document.xml',
      data: `<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>${body}</w:body></w:document>`,
    },
  ]);
}

// Spreadsheet-friendly CSV: a byte-order mark and semicolons, as Russian
// office programs expect.
export function csv(rows) {
  const cell = (v) => (/[;"\n]/.test(String(v)) ? `"${String(v).replace(/"/g, '""')}"` : String(v));
  return Buffer.from(`\ufeff${rows.map((r) => r.map(cell).join(';')).join('\r\n')}\r\n`, 'utf8');
}
