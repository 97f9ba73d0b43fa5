// The English interface stays whole only if every Russian text in the source has its entry in
// en.json. This reads the source the way a translator would: every Cyrillic text in a string,
// a template or JSX, wherever it sits (a t() call, a table of labels, a component prop), must
// be a key of the table. Texts that never reach the screen are listed below with the reason.
import ts from 'typescript';
import { describe, expect, test } from 'vitest';
import english from './en.json';

const sources = import.meta.glob<string>(
  ['/src/**/*.{ts,tsx}', '!/src/**/*.test.{ts,tsx}', '!/src/test/**'],
  {
    query: '?raw',
    import: 'default',
    eager: true,
  },
);

const NEVER_SHOWN = new Map<string, string>([
  ['о', 'the key under j on a Russian keyboard layout'],
  ['л', 'the key under k on a Russian keyboard layout'],
  ['ЭСКАЛАЦИЯ', "a marker at the start of the server's triage text"],
  ['НА ПРОВЕРКУ', "a marker at the start of the server's triage text"],
  ['ОТВЕТ НЕ НУЖЕН', "a marker at the start of the server's triage text"],
]);

const CYRILLIC = /[\u0400-\u04FF]/;

/** Calls whose arguments are never looked up: logs, and the Russian-only plural form picker. */
function exemptCall(call: ts.CallExpression, argument: ts.Node): boolean {
  const callee = call.expression.getText();
  if (callee.startsWith('console.') || callee === 'russianForm') return true;
  // English has no "few" form: only the one and many forms are translated.
  return (callee === 'countWithNoun' || callee === 'pluralNoun') && call.arguments[2] === argument;
}

function exempt(node: ts.Node): boolean {
  for (let child = node, parent = node.parent; parent; child = parent, parent = parent.parent) {
    if (ts.isCallExpression(parent) && exemptCall(parent, child)) return true;
  }
  return false;
}

function textsOf(file: string, source: string): { text: string; where: string }[] {
  const tree = ts.createSourceFile(file, source, ts.ScriptTarget.Latest, true, ts.ScriptKind.TSX);
  const found: { text: string; where: string }[] = [];
  const take = (node: ts.Node, text: string) => {
    const trimmed = text.trim();
    if (!CYRILLIC.test(trimmed) || exempt(node)) return;
    const line = tree.getLineAndCharacterOfPosition(node.getStart()).line + 1;
    found.push({ text: ts.isJsxText(node) ? trimmed : text, where: `${file}:${line}` });
  };
  const visit = (node: ts.Node) => {
    if (ts.isStringLiteral(node) || ts.isNoSubstitutionTemplateLiteral(node)) take(node, node.text);
    else if (ts.isTemplateExpression(node)) {
      take(node.head, node.head.text);
      node.templateSpans.forEach((span) => take(span.literal, span.literal.text));
    } else if (ts.isJsxText(node)) take(node, node.text);
    ts.forEachChild(node, visit);
  };
  visit(tree);
  return found;
}

const table: Readonly<Record<string, string>> = english;

describe('the English table', () => {
  test('has an entry for every Russian text in the source', () => {
    const missing = Object.entries(sources).flatMap(([file, source]) =>
      textsOf(file, source)
        .filter(({ text }) => !Object.hasOwn(table, text) && !NEVER_SHOWN.has(text))
        .map(({ text, where }) => `${where} ${JSON.stringify(text)}`),
    );
    expect(missing).toEqual([]);
  });

  test('has no empty translations', () => {
    expect(Object.entries(table).filter(([, value]) => value.trim() === '')).toEqual([]);
  });
});
