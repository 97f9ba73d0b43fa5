// The case base: incoming requests from the shared mailboxes, the answered
// pairs and their figures.
import { json } from '../lib/http.mjs';
import { intParam } from '../lib/query.mjs';
import { flag } from '../lib/validate.mjs';

export function register(router, { state }) {
  router.get('/api/cases', (ctx) =>
    json(state.cases.list(intParam(ctx.query, 'limit', { min: 1, max: 1000, fallback: 200 }))),
  );
  router.get('/api/cases/incoming', (ctx) =>
    json(
      state.cases.incoming(
        intParam(ctx.query, 'limit', { min: 1, max: 500, fallback: 100 }),
        intParam(ctx.query, 'offset', { min: 0, max: 1_000_000, fallback: 0 }),
      ),
    ),
  );
  router.get('/api/cases/stats', () => json(state.cases.stats()));
  router.post('/api/cases/:id/hidden', async (ctx) => {
    const body = await ctx.json();
    return json(state.cases.setHidden(ctx.params.id, flag(body, 'hidden')));
  });
}
