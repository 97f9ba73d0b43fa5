// What the owner teaches the assistant: the style profile, suggestions for
// the context drawn from sent mail, the playbook shipped with the server,
// and the sample letters.
import { HttpError, json } from '../lib/http.mjs';
import { boolParam } from '../lib/query.mjs';
import { DEFAULT_PLAYBOOK } from '../demo/context.mjs';

// A whole JSONL file of samples arrives as one body.
const IMPORT_LIMIT = 32 * 1024 * 1024;
// The local model takes a moment to read the recent letters.
const SUGGESTION_DELAY_MS = 400;

const later = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export function register(router, { state }) {
  router.get('/api/style-profile', () => json(state.context.styleProfile));

  router.post('/api/settings/context/suggestions', async () => {
    await later(SUGGESTION_DELAY_MS);
    return json({ suggestions: structuredClone(state.context.suggestions) });
  });

  router.get('/api/settings/instructions/default', () => json({ text: DEFAULT_PLAYBOOK }));

  router.get('/api/exemplars/stats', () => json(state.context.exemplars.stats()));

  router.post('/api/exemplars/import', async (ctx) => {
    const replace = boolParam(ctx.query, 'replace', false);
    const body = await ctx.json(IMPORT_LIMIT);
    if (!Array.isArray(body.rows)) throw new HttpError(422, 'Поле «rows» должно быть списком');
    return json(state.context.exemplars.import(body.rows, replace));
  });
}
