// Builds the document of a letter's sandboxed frame: its policy (what it may load, where its
// links open), the style block, then the letter's own HTML with inline (cid:) images pointing
// at local object addresses.

import { letterStyle, type LetterColors, type LetterLook } from './letterStyle';

const CID = /^cid:/i;

function parse(html: string): Document {
  return new DOMParser().parseFromString(html, 'text/html');
}

/** The content ids the letter's images refer to, without repeats, in order. */
export function contentIds(html: string | null | undefined): string[] {
  if (!html || !/cid:/i.test(html)) return [];
  const ids = new Set<string>();
  for (const image of Array.from(parse(html).querySelectorAll('img[src]'))) {
    const src = image.getAttribute('src')?.trim() ?? '';
    if (CID.test(src)) ids.add(src.slice(4).replace(/^<|>$/g, ''));
  }
  return [...ids];
}

/** Points inline images at their fetched copies and marks the rest to be hidden. */
export function substituteInlineImages(html: string, resolved: Map<string, string>): string {
  if (!/cid:/i.test(html)) return html;
  const doc = parse(html);
  for (const image of Array.from(doc.querySelectorAll('img[src]'))) {
    const src = image.getAttribute('src')?.trim() ?? '';
    if (!CID.test(src)) continue;
    const url = resolved.get(src.slice(4).replace(/^<|>$/g, ''));
    if (url) {
      image.setAttribute('src', url);
    } else {
      image.removeAttribute('src');
      image.setAttribute('data-unresolved', '');
    }
  }
  return doc.documentElement.outerHTML;
}

export interface LetterDocumentOptions {
  look: LetterLook;
  colors: LetterColors;
  tableStyled: boolean;
  images: Map<string, string>;
  /** Whether pictures, styles and fonts from the internet may load. */
  remoteContent: boolean;
}

/**
 * The letter loads nothing from the internet unless allowed (only its inline images and
 * data), sends no referrer, and opens its links in a new window, which the desktop program
 * hands to the browser.
 */
function letterPolicy(remoteContent: boolean): string {
  const remote = remoteContent ? ' http: https:' : '';
  const csp = [
    "default-src 'none'",
    `img-src data: blob:${remote}`,
    `style-src 'unsafe-inline'${remote}`,
    `font-src data:${remote}`,
    `media-src data: blob:${remote}`,
  ].join('; ');
  return (
    `<meta http-equiv="Content-Security-Policy" content="${csp}">` +
    '<meta name="referrer" content="no-referrer"><base target="_blank">'
  );
}

export function buildLetterDocument(html: string, options: LetterDocumentOptions): string {
  const style = letterStyle(options.look, options.colors, options.tableStyled);
  const letter = substituteInlineImages(html, options.images);
  return `${letterPolicy(options.remoteContent)}<style>${style}</style>${letter}`;
}
