// Stored or generated HTML goes into a live editable area, where any script, handler or
// foreign markup would run with the page's rights. Only plain formatting survives.

const KEPT = new Set([
  'B',
  'STRONG',
  'I',
  'EM',
  'U',
  'OL',
  'UL',
  'LI',
  'P',
  'DIV',
  'BR',
  'SPAN',
  'A',
]);
const DROPPED = new Set(['SCRIPT', 'STYLE', 'IFRAME', 'OBJECT', 'SVG', 'MATH']);
const SAFE_HREF = /^(?:https?:|mailto:)/i;

function cleanChildren(parent: Node): void {
  let child = parent.firstChild;
  while (child) {
    const next = child.nextSibling;
    cleanNode(child);
    child = next;
  }
}

function cleanNode(node: Node): void {
  if (node.nodeType === Node.TEXT_NODE) return;
  if (node.nodeType !== Node.ELEMENT_NODE) {
    node.parentNode?.removeChild(node);
    return;
  }
  const element = node as Element;
  // localName keeps foreign elements (svg, math) recognisable whatever their namespace.
  const name = element.localName.toUpperCase();
  if (DROPPED.has(name)) {
    element.remove();
    return;
  }
  cleanChildren(element);
  if (!KEPT.has(name) || element.namespaceURI !== 'http://www.w3.org/1999/xhtml') {
    element.replaceWith(...Array.from(element.childNodes));
    return;
  }
  const href = name === 'A' ? element.getAttribute('href')?.trim() : undefined;
  for (const attribute of Array.from(element.attributes)) element.removeAttribute(attribute.name);
  if (href && SAFE_HREF.test(href)) element.setAttribute('href', href);
}

/** Returns HTML holding only the editor's formatting elements and safe links. */
export function cleanEditorHtml(html: string): string {
  // A parsed, never-rendered document: nothing in it loads or runs while we look at it.
  const doc = new DOMParser().parseFromString(`<body>${html}</body>`, 'text/html');
  cleanChildren(doc.body);
  return doc.body.innerHTML;
}

const escapeText = (text: string): string =>
  text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');

/** Plain text becomes one block per line, so the editor keeps its line structure. */
export function plainTextToHtml(text: string): string {
  return text
    .split(/\r?\n/)
    .map((line) => `<div>${line === '' ? '<br>' : escapeText(line)}</div>`)
    .join('');
}
