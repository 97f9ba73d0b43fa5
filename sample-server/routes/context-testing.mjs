// Test-only controls of the context page's state (under /api/_test, key
// required): shorter jobs, a training run that fails, the runtime missing,
// an edit made elsewhere, and documents of any size.
import { json } from '../lib/http.mjs';
import { newId } from '../lib/ids.mjs';
import { flag, integer, text } from '../lib/validate.mjs';
import { threadMarkdown } from '../demo/corpus.mjs';
import { CORPUS_MODEL } from '../demo/corpus.mjs';
import { ANALYSIS_LIMIT, documentView } from '../store/corpus.mjs';
import { DEFAULT_DURATIONS } from '../store/context.mjs';

const DOCUMENT_LIMIT = 16 * 1024 * 1024;

export function register(router, { state }) {
  // {durations_ms: {type: ms}, fail_next_run, runtime_ready}
  router.post('/api/_test/context', async (ctx) => {
    const body = await ctx.json();
    const context = state.context;
    const durations = body.durations_ms ?? {};
    for (const type of Object.keys(DEFAULT_DURATIONS)) {
      if (durations[type] !== undefined) {
        context.durations[type] = integer(durations, type, { min: 100, max: 3_600_000 });
      }
    }
    context.adapters.failNext = flag(body, 'fail_next_run', context.adapters.failNext);
    context.adapters.runtimeReady = flag(body, 'runtime_ready', context.adapters.runtimeReady);
    return json({ ok: true, durations_ms: context.durations });
  });

  router.post('/api/_test/context/corpus/:id/edit', async (ctx) => {
    const doc = state.context.corpus.byId(ctx.params.id);
    const note =
      text(await ctx.json(), 'note', { max: 10_000 }) ?? '- Правка с другого устройства.';
    return json(documentView(state.context.corpus.editElsewhere(doc, note)));
  });

  // {title, markdown, analysis}: a document of the eligible queue, first in every list.
  router.post('/api/_test/context/corpus', async (ctx) => {
    const body = await ctx.json(DOCUMENT_LIMIT);
    const title = text(body, 'title', { required: true, max: 500 });
    const markdown = text(body, 'markdown', { max: DOCUMENT_LIMIT }) ?? threadMarkdown(title, []);
    const analysis = text(body, 'analysis', { max: ANALYSIS_LIMIT }) ?? '';
    const processed = {
      qualification: 'eligible',
      status: 'ready',
      error: null,
      parts_done: 1,
      quality_report: { examples: 0, reasons: {} },
      analysis,
    };
    const doc = {
      id: newId(),
      thread_id: newId(),
      title,
      letters: [],
      replies: [],
      reviewed: false,
      excluded: false,
      edited: false,
      attachments_unread: 0,
      updated_at: ctx.now,
      model: CORPUS_MODEL,
      attachments: [],
      source_markdown: markdown,
      ...processed,
      processed,
    };
    state.context.corpus.documents.unshift(doc);
    state.context.corpus.version += 1;
    return json(documentView(doc), 201);
  });
}
