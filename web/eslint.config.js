import js from '@eslint/js';
import reactHooks from 'eslint-plugin-react-hooks';
import globals from 'globals';
import tseslint from 'typescript-eslint';

// A page is a feature folder: it may use api, native, frame and i18n, never another page.
// A file N folders below its page's root reaches the pages folder with N+1 "../" steps,
// so any import that climbs exactly that far (or climbs to src and walks back into pages)
// leaves the page. What two pages share belongs in frame.
const pageDepths = [0, 1, 2, 3, 4];
const pageBoundaries = pageDepths.map((depth) => {
  const up = `(\\.\\./){${depth + 1}}`;
  return {
    files: [`src/pages/*/${'*/'.repeat(depth)}*.{ts,tsx}`],
    rules: {
      'no-restricted-imports': [
        'error',
        {
          patterns: [
            {
              regex: `^${up}(?!\\.\\./)`,
              message:
                'A page imports only from api, native, frame and i18n, never from another page.',
            },
            {
              regex: `^${up}\\.\\./pages(/|$)`,
              message:
                'A page imports only from api, native, frame and i18n, never from another page.',
            },
          ],
        },
      ],
    },
  };
});

export default tseslint.config(
  { ignores: ['dist', 'node_modules', 'playwright-report', 'test-results'] },
  {
    files: ['**/*.{ts,tsx}'],
    extends: [js.configs.recommended, ...tseslint.configs.recommended],
    languageOptions: {
      ecmaVersion: 2022,
      globals: globals.browser,
    },
    plugins: { 'react-hooks': reactHooks },
    rules: {
      ...reactHooks.configs.recommended.rules,
      '@typescript-eslint/no-unused-vars': ['error', { argsIgnorePattern: '^_' }],
    },
  },
  {
    files: ['vite.config.ts', 'playwright.config.ts', 'e2e/**/*.ts', 'scripts/**/*.mjs'],
    languageOptions: { globals: globals.node },
  },
  {
    // Playwright fixtures take `({}, use)`: an empty pattern by design, and `use` is no React hook.
    files: ['e2e/**/*.ts'],
    rules: {
      'no-empty-pattern': 'off',
      'react-hooks/rules-of-hooks': 'off',
    },
  },
  ...pageBoundaries,
);
