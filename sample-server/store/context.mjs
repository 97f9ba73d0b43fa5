// The state behind the context page: the corpus, sample letters, the style
// profile, the training dataset, the adapters and the cloud teacher, and
// the jobs that build them. Job lengths can be shortened by tests.
import { demoCorpus } from '../demo/corpus.mjs';
import { demoExemplars, demoStyleProfile, demoSuggestions } from '../demo/context.mjs';
import { stableId, newId } from '../lib/ids.mjs';
import { DAY, HOUR, SECOND } from '../lib/time.mjs';
import { Adapters, comparisonsFor } from './adapters.mjs';
import { Corpus } from './corpus.mjs';
import { buildDataset } from './dataset.mjs';
import { Exemplars } from './exemplars.mjs';
import { Teacher } from './teacher.mjs';

const ACTIVE = new Set(['running', 'queued']);

export const DEFAULT_DURATIONS = {
  correspondence_corpus: 90 * SECOND,
  training_dataset: 20 * SECOND,
  adapter_runtime: 30 * SECOND,
  adapter_train: 60 * SECOND,
};

function demoRuns(adapters, dataset, start) {
  const test = dataset.examples.filter((e) => e.split === 'test');
  const train = dataset.report.splits.train;
  const ready = {
    id: stableId('adapter', 1),
    status: 'ready',
    model_key: 'qwen2.5-7b-instruct',
    created_at: start - 4 * DAY,
    parameters: { mode: 'correspondence', iterations: null, epochs: 2, steps: train * 2 },
    completed_steps: train * 2,
    baseSteps: train * 2,
    tokenization: {
      origins: null,
      rejected: 0,
      counts: { train },
      filtered_short: dataset.report.short_replies,
      too_long: { train: 1, valid: 0, test: 0 },
    },
    error: null,
    activation_error: null,
    comparisons: comparisonsFor(test, 'correspondence'),
    testExamples: test,
  };
  ready.comparisons[0].choice = 'adapted';
  ready.comparisons[1].choice = 'baseline';
  const paused = {
    ...structuredClone({ ...ready, testExamples: [] }),
    id: stableId('adapter', 2),
    status: 'paused',
    model_key: 'qwen2.5-14b-instruct',
    created_at: start - 2 * DAY - 2 * HOUR,
    parameters: { mode: 'rewrite', iterations: 200, epochs: 2, steps: 400 },
    comparisons: [],
    testExamples: test,
  };
  // As far as the demo's paused training job got.
  paused.completed_steps = 120;
  paused.baseSteps = paused.completed_steps;
  adapters.runs.push(paused, ready);
}

export function createContextState({ mailbox, jobs, settings, clock }) {
  const start = clock();
  const durations = { ...DEFAULT_DURATIONS };
  const corpus = new Corpus(demoCorpus(mailbox, start), clock);
  const started = {};
  const adapters = new Adapters({ jobs, clock, trainingMs: () => durations.adapter_train });
  const context = {
    corpus,
    durations,
    adapters,
    exemplars: new Exemplars(demoExemplars()),
    styleProfile: demoStyleProfile(),
    suggestions: demoSuggestions(mailbox, start),
    dataset: buildDataset(corpus, stableId('dataset', 1)),
    teacher: new Teacher(clock),
    autoEnabled: () => settings['corpus.auto_enabled'] === true,

    /** The newest job of the given types, as the jobs list shows it, or null. */
    latestOf(types) {
      // The list is newest first, jobs of the same moment in the order they were added.
      const found = jobs.list(500).filter((job) => types.includes(job.type));
      return found.findLast((job) => job.created_at === found[0]?.created_at) ?? null;
    },

    // Starting a type that runs or waits answers that job, as the jobs list does.
    start(type) {
      const running = jobs.list(500).find((job) => job.type === type && ACTIVE.has(job.status));
      if (running) return running;
      const fields = { type, created_at: clock(), duration: durations[type] };
      if (type === 'correspondence_corpus') fields.progress_total = corpus.documents.length;
      started[type] = jobs.add(fields);
      return jobs.view(started[type]);
    },

    // The corpus job stops once its current part is saved; the next start goes on from there.
    pauseCorpus() {
      const job = started.correspondence_corpus;
      if (!job || !ACTIVE.has(job.status)) return 'Сборка корпуса сейчас не идёт.';
      Object.assign(job, {
        status: 'paused',
        finished_at: clock(),
        message: `Пауза: сохранено ${job.progress_current} из ${job.progress_total} цепочек`,
      });
      return `Сборка приостановлена после текущей части: сохранено ${job.progress_current} из ${job.progress_total}.`;
    },
  };
  demoRuns(adapters, context.dataset, start);

  const previous = jobs.onFinish;
  jobs.onFinish = (job) => {
    if (job.type === 'correspondence_corpus') corpus.finishRun(job.finished_at);
    if (job.type === 'training_dataset') context.dataset = buildDataset(corpus, newId());
    if (job.type === 'adapter_runtime') adapters.runtimeReady = true;
    if (job.type === 'adapter_train') adapters.finished(job);
    if (job.type === 'style_profile') {
      context.styleProfile.built_from_count = mailbox
        .all()
        .filter((l) => l.direction === 'sent').length;
    }
    return previous(job);
  };
  return context;
}
