// The style block put before a letter's HTML in its frame. The frame is its own document,
// so the interface's colours are passed in as values rather than inherited.

export interface LetterColors {
  text: string;
  muted: string;
  accent: string;
  line: string;
  surface: string;
  /** The interface's light or dark scheme: a frame whose scheme differs gets an opaque backdrop. */
  scheme?: 'light' | 'dark';
}

export type LetterLook = 'app' | 'original';

const ORIGINAL = `
:root { color-scheme: light; }
html, body { margin: 0; background: #fff; color: #16181c; }
body { font: 15px/1.6 -apple-system, system-ui, "Segoe UI", Roboto, sans-serif; padding: 12px 14px; overflow-x: auto; overflow-wrap: break-word; }
img { max-width: 100%; height: auto; }
img[data-unresolved] { display: none !important; }
`;

function appStyle(c: LetterColors, tableStyled: boolean): string {
  // For table-styled letters the letter's colours survive inside tables.
  const outside = tableStyled ? ':not(table):not(table *)' : '';
  const cellBorder = tableStyled ? '#aeb6c2' : c.line;
  return `
:root { color-scheme: ${c.scheme ?? 'light dark'}; }
html, body { margin: 0; padding: 0; background: transparent; color: ${c.text}; }
body { font: 14px/1.55 -apple-system, system-ui, "Segoe UI", Roboto, sans-serif; overflow-x: auto; overflow-wrap: break-word; }
body *${outside} { color: inherit !important; background-color: transparent !important; background-image: none !important; border-color: ${c.line} !important; }
${tableStyled ? 'body table:not(table table):not([bgcolor]) { background: #fff; color: #16181c; }' : ''}
a, a * { color: ${c.accent} !important; text-decoration: underline; }
img { max-width: 100% !important; height: auto; }
img[data-unresolved] { display: none !important; }
table { border-collapse: collapse; max-width: 100%; }
td, th { padding: 4px 10px 4px 0; vertical-align: top; }
table[border]:not([border="0"]) > * > tr > td, table[border]:not([border="0"]) > * > tr > th { border: 1px solid ${cellBorder} !important; padding: 6px 10px; }
th { text-align: left; font-weight: 600; }
blockquote { margin: 8px 0; padding: 0 0 0 12px; border-left: 2px solid ${c.muted} !important; color: ${c.muted} !important; }
blockquote * { color: ${c.muted} !important; }
code, pre { background: ${c.surface} !important; border-radius: 6px; font-family: ui-monospace, "SF Mono", Menlo, monospace; font-size: 13px; }
code { padding: 1px 4px; }
pre { padding: 8px 10px; overflow-x: auto; }
hr { border: 0; border-top: 1px solid ${c.line} !important; }
`;
}

export function letterStyle(look: LetterLook, colors: LetterColors, tableStyled: boolean): string {
  return look === 'original' ? ORIGINAL : appStyle(colors, tableStyled);
}
