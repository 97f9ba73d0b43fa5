// The correspondence corpus: statistics, the queues with search and pages,
// one document with its edits, retries, the corpus job and the downloads.
import { HttpError, file, json } from '../lib/http.mjs';
import { boolParam, choiceParam, intParam } from '../lib/query.mjs';
import { zip } from '../demo/files.mjs';
import { FILTERS, documentMarkdown, documentView } from '../store/corpus.mjs';

const CORPUS_JOB = 'correspondence_corpus';

export function register(router, { state }) {
  // Jobs are brought up to date first: a finished corpus job changes the documents.
  const corpus = () => {
    state.jobs.tick();
    return state.context.corpus;
  };

  router.post(`/api/jobs/${CORPUS_JOB}/start`, () => json(state.context.start(CORPUS_JOB)));

  router.get('/api/context/corpus/stats', () =>
    json(
      corpus().stats({
        job: state.context.latestOf([CORPUS_JOB]),
        autoEnabled: state.context.autoEnabled(),
      }),
    ),
  );

  router.get('/api/context/corpus', (ctx) =>
    json(
      corpus().list({
        q: ctx.query.get('q'),
        state: choiceParam(ctx.query, 'state', FILTERS) ?? 'all',
        offset: intParam(ctx.query, 'offset', { min: 0, max: 1_000_000, fallback: 0 }),
        limit: intParam(ctx.query, 'limit', { min: 1, max: 200, fallback: 20 }),
      }),
    ),
  );

  router.post('/api/context/corpus/pause', () => json({ message: state.context.pauseCorpus() }));

  router.get('/api/context/corpus/export', (ctx) => {
    const reviewedOnly = boolParam(ctx.query, 'reviewed_only', true);
    const docs = corpus().exportable(reviewedOnly);
    if (docs.length === 0) {
      throw new HttpError(
        422,
        reviewedOnly ? 'Проверенных документов пока нет' : 'Готовых документов пока нет',
      );
    }
    const entries = docs.map((doc) => ({ name: `${doc.id}.md`, data: documentMarkdown(doc) }));
    return file(zip(entries), 'application/zip', 'morvessa-correspondence.zip');
  });

  router.get('/api/context/corpus/:id', (ctx) => json(documentView(corpus().byId(ctx.params.id))));

  router.patch('/api/context/corpus/:id', async (ctx) => {
    const doc = corpus().byId(ctx.params.id);
    return json(documentView(corpus().patch(doc, await ctx.json())));
  });

  router.post('/api/context/corpus/:id/retry', (ctx) => {
    corpus().retry(corpus().byId(ctx.params.id));
    return json({ ok: true });
  });

  router.get('/api/context/corpus/:id/markdown', (ctx) => {
    const doc = corpus().byId(ctx.params.id);
    return file(
      Buffer.from(documentMarkdown(doc), 'utf8'),
      'text/markdown; charset=utf-8',
      `${doc.id}.md`,
    );
  });
}
