// Server jobs, the search index figures and what the local models are doing.
import { json } from '../lib/http.mjs';
import { intParam } from '../lib/query.mjs';
import { JOB_TYPES } from '../store/jobs.mjs';

const GIB = 1024 ** 3;

export function register(router, { state }) {
  router.get('/api/jobs', (ctx) =>
    json(state.jobs.list(intParam(ctx.query, 'limit', { min: 1, max: 200, fallback: 50 }))),
  );
  router.get('/api/jobs/types', () => json(JOB_TYPES));
  router.post('/api/jobs/:type/start', (ctx) =>
    json(state.jobs.view(state.jobs.start(ctx.params.type))),
  );

  router.get('/api/jobs/index/stats', () => {
    const letters = state.mailbox.all().filter((l) => !l.deleted);
    const kinds = {};
    for (const l of letters) kinds[l.kind] = (kinds[l.kind] ?? 0) + 1;
    const searchable = letters.filter((l) => l.body_text || l.subject);
    const eligible = state.settings['index.only_personal']
      ? searchable.filter((l) => l.kind === 'personal')
      : searchable;
    return json({
      emails_indexed: eligible.length,
      emails_eligible: eligible.length,
      emails_total: letters.length,
      chunks: eligible.reduce(
        (sum, l) => sum + 1 + Math.floor((l.body_text ?? '').length / 800),
        0,
      ),
      emails_unsearchable: letters.length - searchable.length,
      kinds,
    });
  });

  router.get('/api/models/loaded', () => {
    const busy = state.jobs.activity().type !== null;
    const models = busy
      ? [
          { name: state.settings['ollama.categorize_model'] },
          { name: state.settings['ollama.embed_model'] },
        ]
      : [{ name: state.settings['ollama.chat_model'] }];
    return json({ available: true, total_bytes: Math.round((busy ? 6.3 : 9.1) * GIB), models });
  });

  router.get('/api/models/activity', () => json(state.jobs.activity()));
}
