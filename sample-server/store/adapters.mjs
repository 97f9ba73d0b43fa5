// Style adapters: training runs on the server, their progress through the
// adapter job, the comparisons the owner rates, and the active adapter.
import { HttpError } from '../lib/http.mjs';
import { newId } from '../lib/ids.mjs';
import { iso } from '../lib/time.mjs';
import { choice, integer } from '../lib/validate.mjs';

export const MODELS = [
  {
    key: 'qwen2.5-7b-instruct',
    label: 'Qwen 2.5 7B Instruct · 4 бит',
    warning: null,
    trainable: true,
  },
  {
    key: 'qwen2.5-14b-instruct',
    label: 'Qwen 2.5 14B Instruct · 4 бит',
    warning: 'Нужно не меньше 32 ГБ памяти; обучение займёт несколько часов.',
    trainable: true,
  },
  {
    key: 'gemma-2-9b',
    label: 'Gemma 2 9B',
    warning: 'Эта модель пока не обучается в MLX: выберите другую.',
    trainable: false,
  },
];

export const MODES = ['correspondence', 'rewrite', 'teacher'];
export const CHOICES = ['baseline', 'adapted', 'tie', 'reject'];
const CONTEXT_LENGTHS = [2048, 4096, 8192];
const ACTIVE = new Set(['running', 'queued']);

// Shares of a run's job: the first part loads the model, the last compares.
const PREPARING_SHARE = 0.05;
const EVALUATING_SHARE = 0.9;
const COMPARISONS = 4;

export const FAILURE_TEXT = 'Не хватило памяти на шаге обучения: уменьшите длину контекста.';

const modelOf = (key) => MODELS.find((m) => m.key === key) ?? null;

function statusOf(run) {
  const job = run.job;
  if (!job) return run.status;
  if (job.status === 'queued') return 'pending';
  if (job.status === 'paused') return 'paused';
  if (job.status === 'failed') return 'error';
  if (job.status === 'done') return 'ready';
  const share = job.progress_current / job.progress_total;
  return share < PREPARING_SHARE
    ? 'preparing'
    : share < EVALUATING_SHARE
      ? 'training'
      : 'evaluating';
}

function stylised(reply) {
  const first = reply.split('\n').find((line) => line.trim()) ?? '';
  return `${first}\n\nСпасибо за письмо. ${reply.split('\n').slice(1).join('\n').trim()}`.trim();
}

/** Comparisons on held-out examples: the ordinary model's answer and the trained one's. */
export function comparisonsFor(examples, task) {
  return examples.slice(0, COMPARISONS).map((example, index) => {
    const expected = example.messages.at(-1).content;
    return {
      index,
      choice: null,
      rewrite_problem: task === 'rewrite' && index === 1,
      messages: example.messages.slice(0, -1),
      expected,
      baseline:
        'Добрый день!\n\nБлагодарим за обращение. Ваш вопрос передан ответственному сотруднику, ответ будет направлен в ближайшее время.\n\nС уважением, администрация гимназии',
      adapted: stylised(expected),
      baseline_similarity: 0.18 + index * 0.04,
      adapted_similarity: 0.58 + index * 0.07,
    };
  });
}

export class Adapters {
  runs = [];
  activeId = null;
  runtimeReady = true;
  failNext = false;

  constructor({ jobs, clock, trainingMs }) {
    this.jobs = jobs;
    this.clock = clock;
    this.trainingMs = trainingMs;
  }

  #settle(run) {
    const status = statusOf(run);
    if (run.job) {
      run.completed_steps = Math.min(
        run.parameters.steps,
        run.baseSteps + (run.job.progress_current ?? 0),
      );
      if (status === 'error') run.error = run.job.error;
      if (status === 'ready' && run.comparisons.length === 0) {
        run.comparisons = comparisonsFor(run.testExamples, run.parameters.mode);
      }
    }
    run.status = status;
    return run;
  }

  /** The latest adapter job (training or runtime preparation), if any. */
  job(latestOf) {
    return latestOf(['adapter_train', 'adapter_runtime']);
  }

  byId(id) {
    this.jobs.tick();
    const run = this.runs.find((r) => r.id === String(id).toLowerCase());
    if (!run) throw new HttpError(404, 'Запуск обучения не найден');
    return this.#settle(run);
  }

  list() {
    this.jobs.tick();
    return this.runs.map((run) => this.#settle(run));
  }

  #busy(latestOf) {
    const job = this.job(latestOf);
    if (job && ACTIVE.has(job.status)) throw new HttpError(409, 'Дождитесь завершения обучения');
  }

  // A job for the steps still to do; a failing run stops half-way.
  #runJob(run, remaining) {
    const fails = this.failNext;
    this.failNext = false;
    const duration = Math.max(
      1000,
      Math.round((this.trainingMs() * remaining) / run.parameters.steps),
    );
    const job = this.jobs.add({
      type: 'adapter_train',
      created_at: this.clock(),
      progress_total: remaining,
      duration: fails ? Math.round(duration / 2) : duration,
    });
    if (fails) run.failing = job.id;
    run.job = job;
    run.baseSteps = run.parameters.steps - remaining;
    run.error = null;
  }

  /** Called when a job of the server ends: a failing run's job ends in an error. */
  finished(job) {
    const run = this.runs.find((r) => r.failing === job.id);
    if (!run) return;
    delete run.failing;
    job.status = 'failed';
    job.progress_current = Math.floor(job.progress_total / 2);
    job.error = FAILURE_TEXT;
  }

  create(body, { dataset, latestOf }) {
    this.#busy(latestOf);
    const model = modelOf(body.model_key);
    if (!model) throw new HttpError(422, 'Неизвестная базовая модель');
    if (!model.trainable) throw new HttpError(422, model.warning);
    const maxSeq = integer(body, 'max_seq_length', { min: 2048, max: 8192 });
    if (!CONTEXT_LENGTHS.includes(maxSeq)) throw new HttpError(422, 'Недопустимая длина контекста');
    const mode = choice(body, 'mode', MODES, 'correspondence');
    const epochs = integer(body, 'epochs', { min: 1, max: 3, fallback: 1 });
    const iterations =
      body.iterations === null ? null : integer(body, 'iterations', { min: 20, max: 2000 });
    const pairs = Array.isArray(body.teacher_pairs) ? body.teacher_pairs : [];
    if (mode === 'teacher' && pairs.length === 0) {
      throw new HttpError(422, 'Для режима с учителем выберите хотя бы одну пару');
    }
    const train = dataset.report.splits.train;
    const steps = (iterations === null ? train : Math.min(train, iterations)) * epochs;
    const run = {
      id: newId(),
      status: 'pending',
      model_key: model.key,
      created_at: this.clock(),
      parameters: { mode, iterations, epochs, steps, max_seq_length: maxSeq },
      completed_steps: 0,
      baseSteps: 0,
      tokenization: tokenization(mode, pairs.length, train, dataset.report.short_replies),
      error: null,
      activation_error: null,
      comparisons: [],
      testExamples: dataset.examples.filter((e) => e.split === 'test'),
    };
    this.#runJob(run, steps);
    this.runs.unshift(run);
    return this.#settle(run);
  }

  pause(run) {
    if (!run.job || !ACTIVE.has(run.job.status)) {
      throw new HttpError(409, 'Этот запуск сейчас не обучается');
    }
    Object.assign(run.job, {
      status: 'paused',
      finished_at: this.clock(),
      message: 'Приостановлено: веса сохранены',
    });
    return this.#settle(run);
  }

  resume(run, latestOf) {
    this.#busy(latestOf);
    if (run.status === 'ready') throw new HttpError(409, 'Обучение этого запуска уже завершено');
    const model = modelOf(run.model_key);
    if (!model) throw new HttpError(422, 'Неизвестная базовая модель');
    if (!model.trainable) throw new HttpError(422, model.warning);
    this.#runJob(run, run.parameters.steps - run.completed_steps);
    return this.#settle(run);
  }

  review(run, body) {
    const index = integer(body, 'index', { min: 0, max: run.comparisons.length - 1 });
    run.comparisons[index].choice = choice(body, 'choice', CHOICES);
    return run;
  }

  // The same conditions the page shows before it offers the button.
  activate(run) {
    if (run.status !== 'ready') throw new HttpError(409, 'Обучение этого запуска не завершено');
    if (run.activation_error) throw new HttpError(409, run.activation_error);
    const choices = run.comparisons.map((c) => c.choice);
    if (choices.length === 0 || choices.includes(null)) {
      throw new HttpError(422, 'Сначала оцените все пары ответов');
    }
    if (!choices.some((c) => c === 'adapted' || c === 'tie')) {
      throw new HttpError(422, 'Ни в одной паре обученная модель не подошла');
    }
    this.activeId = run.id;
    return run;
  }

  remove(run, latestOf) {
    if (run.id === this.activeId) throw new HttpError(409, 'Сначала отключите стиль');
    if (run.job && ACTIVE.has(run.job.status)) this.#busy(latestOf);
    this.runs.splice(this.runs.indexOf(run), 1);
  }
}

function tokenization(mode, teacherPairs, train, short) {
  const edited = mode === 'correspondence' ? 0 : Math.min(7, train);
  return {
    origins:
      mode === 'correspondence'
        ? null
        : { polza: teacherPairs, edits: edited, generated: train - edited - teacherPairs },
    rejected: mode === 'correspondence' ? 0 : 1,
    counts: { train },
    filtered_short: short,
    too_long: { train: 1, valid: 0, test: 0 },
  };
}

export const runItem = (run) => ({
  id: run.id,
  status: run.status,
  model_key: run.model_key,
  created_at: iso(run.created_at),
});

export const runView = (run) => ({
  ...runItem(run),
  parameters: {
    mode: run.parameters.mode,
    iterations: run.parameters.steps,
    epochs: run.parameters.epochs,
  },
  completed_steps: run.completed_steps,
  metrics: { tokenization: run.tokenization },
  error: run.error,
  activation_error: run.activation_error,
  comparisons: run.comparisons,
});
