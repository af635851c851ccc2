// eslint's settings for the page's scripts (web/, and the canvas floor its figures are judged
// against, bench/web-floor/) and its browser tests (tests/web/), run by
// make lint. The service worker's source is a template the build fills in, so not JavaScript yet.
import js from '@eslint/js';
import globals from 'globals';

export default [
  { ignores: ['web/sw.js.in'] },
  js.configs.recommended,
  {
    files: ['web/**/*.js', 'bench/web-floor/*.js'],
    languageOptions: {
      sourceType: 'script',
      globals: { ...globals.browser, createBibleQuiz: 'readonly' },
    },
  },
  {
    files: ['eslint.config.js'],
    languageOptions: { sourceType: 'module', globals: globals.node },
  },
  // The tests run in node and hand functions to the page, which run there.
  {
    files: ['tests/web/**/*.mjs'],
    languageOptions: { sourceType: 'module', globals: { ...globals.node, ...globals.browser } },
  },
];
