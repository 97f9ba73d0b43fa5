import { expect, test } from 'vitest';
import { errorText } from './errors';

test.each([
  ['a text detail as is', '{"detail":"Задача не найдена"}', 'Задача не найдена'],
  [
    'a structured detail as JSON',
    '{"detail":[{"loc":["body","title"]}]}',
    '[{"loc":["body","title"]}]',
  ],
  ['no detail: status and status text', '{"error":"x"}', '422 Unprocessable Entity'],
  ['a body that is not JSON', '<html>Bad gateway</html>', '422 Unprocessable Entity'],
  ['an empty body', '', '422 Unprocessable Entity'],
])('%s', async (_case, body, text) => {
  const response = new Response(body, { status: 422, statusText: 'Unprocessable Entity' });
  expect(await errorText(response)).toBe(text);
});
