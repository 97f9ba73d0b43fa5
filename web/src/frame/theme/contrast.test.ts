/// <reference types="node" />
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';

// Read as text: the test runner hands stylesheets to modules as empty strings.
const tokens = readFileSync(join(__dirname, 'tokens.css'), 'utf8');

// Every text colour of the theme must stay readable (WCAG AA, 4.5:1) on every surface it can
// land on: the page background, the three surfaces, and white labels on accent buttons.
const TEXTS = ['text', 'muted', 'subtle', 'accent-text', 'success', 'danger', 'warning'];
const GROUNDS = ['bg', 'surface-1', 'surface-2', 'surface-3'];
const ON_ACCENT = ['accent', 'accent-hover'];
const MINIMUM = 4.5;

function block(theme: 'dark' | 'light'): Record<string, string> {
  const start = tokens.indexOf(`:root[data-theme='${theme}']`);
  const body = tokens.slice(tokens.indexOf('{', start) + 1, tokens.indexOf('}', start));
  const values: Record<string, string> = {};
  for (const [, name, value] of body.matchAll(/--([\w-]+):\s*([^;]+);/g)) values[name] = value;
  return values;
}

function luminance(hex: string): number {
  const match = /^#([0-9a-f]{6})$/i.exec(hex.trim());
  if (!match) throw new Error(`not a plain colour: ${hex}`);
  const [r, g, b] = [0, 2, 4].map((at) => {
    const channel = parseInt(match[1].slice(at, at + 2), 16) / 255;
    return channel <= 0.03928 ? channel / 12.92 : ((channel + 0.055) / 1.055) ** 2.4;
  });
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

function contrast(a: string, b: string): number {
  const [light, dark] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (light + 0.05) / (dark + 0.05);
}

describe('theme contrast', () => {
  it('measures as WCAG does', () => {
    expect(contrast('#000000', '#ffffff')).toBeCloseTo(21);
    expect(contrast('#767676', '#ffffff')).toBeCloseTo(4.54, 2);
  });

  for (const theme of ['dark', 'light'] as const) {
    it(`reaches ${MINIMUM}:1 for every text in the ${theme} theme`, () => {
      const colours = block(theme);
      const pairs = [
        ...TEXTS.flatMap((text) => GROUNDS.map((ground) => [colours[text], colours[ground]])),
        ...ON_ACCENT.map((ground) => ['#ffffff', colours[ground]]),
      ];
      const names = [
        ...TEXTS.flatMap((text) => GROUNDS.map((ground) => `${text} on ${ground}`)),
        ...ON_ACCENT.map((ground) => `white on ${ground}`),
      ];
      const failing = pairs.flatMap(([text, ground], index) => {
        const ratio = contrast(text, ground);
        return ratio < MINIMUM ? [`${names[index]}: ${ratio.toFixed(2)}`] : [];
      });
      expect(failing).toEqual([]);
    });
  }
});
