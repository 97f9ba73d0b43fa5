// Style training: the dataset and its examples, the training runtime, the
// adapter runs with their comparisons, the active adapter and the teacher.
import { HttpError, file, json } from '../lib/http.mjs';
import { boolParam, choiceParam, intParam } from '../lib/query.mjs';
import { text } from '../lib/validate.mjs';
import { zip } from '../demo/files.mjs';
import { MODELS, runItem, runView } from '../store/adapters.mjs';
import { SPLITS, datasetView, exampleView, jsonl, sampleOf } from '../store/dataset.mjs';
import { TEACHER_MODELS } from '../store/teacher.mjs';

const DATASET_JOB = 'training_dataset';
const RUNTIME_JOB = 'adapter_runtime';

export function register(router, { state }) {
  // Jobs are brought up to date first: a finished one changes what is read.
  const context = () => {
    state.jobs.tick();
    return state.context;
  };
  const latestOf = (types) => context().latestOf(types);

  // The dataset a request names, usable only while it matches the corpus.
  function currentDataset(id) {
    const { dataset, corpus } = context();
    if (!dataset || dataset.id !== id) throw new HttpError(404, 'Выборка не найдена');
    if (dataset.status !== 'ready') throw new HttpError(409, 'Выборка не готова');
    if (datasetView(dataset, corpus).stale) {
      throw new HttpError(409, 'Корпус изменился: подготовьте выборку заново');
    }
    return dataset;
  }

  router.post(`/api/jobs/${DATASET_JOB}/start`, () => json(context().start(DATASET_JOB)));
  router.post(`/api/jobs/${RUNTIME_JOB}/start`, () => json(context().start(RUNTIME_JOB)));

  router.get('/api/context/training/stats', () => {
    const { dataset, corpus } = context();
    return json({
      dataset: dataset ? datasetView(dataset, corpus) : null,
      job: latestOf([DATASET_JOB]),
    });
  });

  router.get('/api/context/training/examples', (ctx) => {
    const dataset = currentDataset(ctx.query.get('dataset_id'));
    const split = choiceParam(ctx.query, 'split', SPLITS);
    const sample = boolParam(ctx.query, 'sample', false);
    if (!sample && !split) throw new HttpError(422, 'Укажите «sample» или «split»');
    const offset = intParam(ctx.query, 'offset', { min: 0, max: 1_000_000, fallback: 0 });
    const limit = intParam(ctx.query, 'limit', { min: 1, max: 100, fallback: 5 });
    const pool = sample ? sampleOf(dataset) : dataset.examples.filter((e) => e.split === split);
    return json({
      items: pool.slice(offset, offset + limit).map(exampleView),
      total: pool.length,
    });
  });

  router.get('/api/context/training/export', (ctx) => {
    const dataset = currentDataset(ctx.query.get('dataset_id'));
    const entries = SPLITS.map((split) => ({
      name: `${split}.jsonl`,
      data: jsonl(dataset.examples.filter((e) => e.split === split)),
    }));
    return file(zip(entries), 'application/zip', 'morvessa-training.zip');
  });

  router.get('/api/context/adapters', () => {
    const { adapters } = context();
    return json({
      supported: true,
      runtime_ready: adapters.runtimeReady,
      epoch_training: true,
      models: MODELS,
      teacher_models: TEACHER_MODELS,
      job: adapters.job(latestOf),
      runs: adapters.list().map(runItem),
      active_id: adapters.activeId,
      can_delete_runs: true,
    });
  });

  router.post('/api/context/adapters', async (ctx) => {
    const body = await ctx.json();
    const dataset = currentDataset(text(body, 'dataset_id', { required: true, max: 64 }));
    if (!dataset.report.has_all_splits) {
      throw new HttpError(422, 'Одна из частей выборки пуста: обучение и проверка невозможны');
    }
    return json({ run: runView(context().adapters.create(body, { dataset, latestOf })) }, 201);
  });

  router.post('/api/context/adapters/rollback/default', () => {
    context().adapters.activeId = null;
    return json({ ok: true });
  });

  router.post('/api/context/adapters/teacher/preview', async (ctx) => {
    const body = await ctx.json();
    const dataset = currentDataset(text(body, 'dataset_id', { required: true, max: 64 }));
    const train = dataset.examples.filter((e) => e.split === 'train');
    return json(context().teacher.preview(body, train));
  });

  router.post('/api/context/adapters/teacher/send', async (ctx) => {
    const body = await ctx.json();
    currentDataset(text(body, 'dataset_id', { required: true, max: 64 }));
    return json(context().teacher.send(body));
  });

  const run = (ctx) => context().adapters.byId(ctx.params.id);

  router.get('/api/context/adapters/:id', (ctx) => json(runView(run(ctx))));

  router.delete('/api/context/adapters/:id', (ctx) => {
    context().adapters.remove(run(ctx), latestOf);
    return json({ ok: true });
  });

  router.post('/api/context/adapters/:id/pause', (ctx) =>
    json({ run: runView(context().adapters.pause(run(ctx))) }),
  );
  router.post('/api/context/adapters/:id/resume', (ctx) =>
    json({ run: runView(context().adapters.resume(run(ctx), latestOf)) }),
  );
  router.post('/api/context/adapters/:id/activate', (ctx) =>
    json({ run: runView(context().adapters.activate(run(ctx))) }),
  );
  router.post('/api/context/adapters/:id/review', async (ctx) =>
    json(runView(context().adapters.review(run(ctx), await ctx.json()))),
  );
}
