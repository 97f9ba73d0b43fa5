// Stored or generated HTML goes into a live editable area, where any script, handler or
// foreign markup would run with the page's rights. Only plain formatting survives.

import DOMPurify, { type Config } from 'dompurify';

// The editor's own formatting; everything else is unwrapped to its text, and the contents of
// script-like and foreign elements (script, style, svg, math, iframe, object, …) go with them.
const CONFIG: Config = {
  ALLOWED_TAGS: ['b', 'strong', 'i', 'em', 'u', 'ol', 'ul', 'li', 'p', 'div', 'br', 'span', 'a'],
  ALLOWED_ATTR: ['href'],
  ALLOW_DATA_ATTR: false,
  ALLOW_ARIA_ATTR: false,
  ALLOWED_URI_REGEXP: /^(?:https?:|mailto:)/i,
  ADD_FORBID_CONTENTS: ['object'],
};

let purifier: ReturnType<typeof DOMPurify> | null = null;

/** One sanitizer of our own, so its hook never reaches another user of the library. */
function sanitizer(): ReturnType<typeof DOMPurify> {
  if (purifier) return purifier;
  purifier = DOMPurify(window);
  // A link target belongs on links only.
  purifier.addHook('uponSanitizeAttribute', (node, data) => {
    if (data.attrName === 'href' && node.nodeName !== 'A') data.keepAttr = false;
  });
  return purifier;
}

/** Returns HTML holding only the editor's formatting elements and safe links. */
export function cleanEditorHtml(html: string): string {
  return sanitizer().sanitize(html, CONFIG);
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
