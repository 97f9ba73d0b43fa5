// Test-only failures on demand: POST /api/_test/faults adds one, DELETE
// clears them all. Paths under /api/_test are never affected.
import { HttpError, json } from '../lib/http.mjs';
import { choice, integer, text } from '../lib/validate.mjs';

const METHODS = ['GET', 'POST', 'PUT', 'PATCH', 'DELETE'];

function parseFault(body) {
  const path = text(body, 'path', { required: true, max: 500 });
  if (!path.startsWith('/api/') || path.startsWith('/api/_test'))
    throw new HttpError(422, 'Поле «path» должно начинаться с «/api/» и не вести в «/api/_test»');
  const status = integer(body, 'status', { min: 200, max: 599, fallback: null });
  const hasBody = 'body' in body && body.body !== undefined;
  const delay = integer(body, 'delay_ms', { min: 0, max: 300_000, fallback: 0 });
  if (status === null && !hasBody && delay === 0)
    throw new HttpError(422, 'Нужно поле «status», «body» или «delay_ms»');
  return {
    method: choice(body, 'method', METHODS, null),
    path,
    status,
    detail: text(body, 'detail', { max: 2000 }) ?? 'Сбой, заданный тестом',
    body: hasBody ? body.body : undefined,
    delay_ms: delay,
    times: integer(body, 'times', { min: 1, max: 1000, fallback: null }),
  };
}

export function register(router, { state }) {
  router.get('/api/_test/faults', () => json(state.faults.list()));

  router.post('/api/_test/faults', async (ctx) => {
    state.faults.add(parseFault(await ctx.json()));
    return json({ ok: true }, 201);
  });

  router.delete('/api/_test/faults', () => json({ ok: true, cleared: state.faults.clear() }));
}

// Applies a matching fault to a request: resolves to an answer to send in
// place of the route's, or null to go on (after any delay).
export async function applyFault(state, method, pathname) {
  if (pathname.startsWith('/api/_test')) return null;
  const fault = state.faults.take(method, pathname);
  if (!fault) return null;
  // A held request must not keep a stopping server alive.
  if (fault.delay_ms > 0)
    await new Promise((resolve) => setTimeout(resolve, fault.delay_ms).unref());
  if (fault.body !== undefined) return json(fault.body, fault.status ?? 200);
  if (fault.status !== null) return json({ detail: fault.detail }, fault.status);
  return null;
}
