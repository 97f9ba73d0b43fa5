// The text version of the editor's HTML: it is what the server sends as the plain part and
// what the assistant reads.

const BLOCKS = new Set([
  'P',
  'DIV',
  'LI',
  'UL',
  'OL',
  'BLOCKQUOTE',
  'PRE',
  'H1',
  'H2',
  'H3',
  'H4',
  'H5',
  'H6',
  'TABLE',
  'TR',
  'SECTION',
  'ARTICLE',
  'HEADER',
  'FOOTER',
  'ADDRESS',
  'HR',
]);

class Writer {
  text = '';
  add(part: string): void {
    this.text += part;
  }
  endLine(): void {
    if (this.text !== '' && !this.text.endsWith('\n')) this.text += '\n';
  }
}

function isEmptyItem(item: Element): boolean {
  return (item.textContent ?? '').replace(/\u00a0/g, ' ').trim() === '';
}

function walk(node: Node, out: Writer): void {
  if (node.nodeType === Node.TEXT_NODE) {
    out.add(node.textContent ?? '');
    return;
  }
  if (node.nodeType !== Node.ELEMENT_NODE) return;
  const element = node as Element;
  const name = element.tagName.toUpperCase();
  if (name === 'BR') {
    out.add('\n');
    return;
  }
  if (name === 'SCRIPT' || name === 'STYLE') return;
  if (name === 'OL' || name === 'UL') {
    out.endLine();
    let number = 0;
    for (const child of Array.from(element.childNodes)) {
      if (child.nodeType === Node.ELEMENT_NODE && (child as Element).tagName === 'LI') {
        if (isEmptyItem(child as Element)) continue;
        number += 1;
        out.endLine();
        out.add(name === 'OL' ? `${number}. ` : '• ');
        walkChildren(child, out);
        out.endLine();
      } else {
        walk(child, out);
      }
    }
    out.endLine();
    return;
  }
  const block = BLOCKS.has(name);
  if (block) out.endLine();
  walkChildren(element, out);
  if (block) out.endLine();
}

function walkChildren(node: Node, out: Writer): void {
  for (const child of Array.from(node.childNodes)) walk(child, out);
}

/** Derives the letter's plain text from editor HTML. */
export function htmlToPlainText(html: string): string {
  const doc = new DOMParser().parseFromString(`<body>${html}</body>`, 'text/html');
  return nodeToPlainText(doc.body);
}

export function nodeToPlainText(root: Node): string {
  const out = new Writer();
  walkChildren(root, out);
  return out.text
    .replace(/\u00a0/g, ' ')
    .replace(/\n{3,}/g, '\n\n')
    .trim();
}
