// Long-running server jobs. Progress follows the clock: a job's state is
// brought up to date whenever it is read, and a finished job's effect
// (new mail after a sync) happens at that moment.
import { HttpError } from '../lib/http.mjs';
import { newId } from '../lib/ids.mjs';
import { MINUTE, SECOND, iso } from '../lib/time.mjs';

// How each type runs: its number of steps, its length and its messages.
const PROFILES = {
  imap_sync: {
    title: 'синхронизация почты',
    total: 4,
    duration: 6 * SECOND,
    model: false,
    step: (c, t) => `Проверяю папки: ${c} из ${t}`,
    done: (job) => `Новых писем: ${job.result ?? 0}`,
  },
  imap_resync: {
    title: 'пересинхронизация почты',
    total: 4,
    duration: 2 * MINUTE,
    model: false,
    step: (c, t) => `Загружаю ящик заново: папка ${c} из ${t}`,
    done: () => 'Ящик загружен заново',
  },
  email_classify: {
    total: 1240,
    duration: 40 * MINUTE,
    model: true,
    step: (c, t) => `Разобрано ${c} из ${t} писем`,
    done: () => 'Все письма разобраны',
  },
  email_reclassify: {
    total: 1240,
    duration: 45 * MINUTE,
    model: true,
    step: (c, t) => `Повторно разобрано ${c} из ${t}`,
    done: () => 'Метки пересчитаны',
  },
  style_profile: {
    total: 180,
    duration: 20 * SECOND,
    model: true,
    step: (c, t) => `Разбираю отправленные: ${c} из ${t}`,
    done: () => 'Профиль стиля обновлён',
  },
  correspondence_corpus: {
    total: 96,
    duration: 90 * SECOND,
    model: true,
    step: (c, t) => `Цепочек обработано: ${c} из ${t}`,
    done: () => 'Корпус собран',
  },
  training_dataset: {
    total: 420,
    duration: 30 * SECOND,
    model: false,
    step: (c, t) => `Пар подготовлено: ${c} из ${t}`,
    done: () => 'Выборка готова',
  },
  adapter_runtime: {
    total: 5,
    duration: 40 * SECOND,
    model: false,
    step: (c, t) => `Шаг ${c} из ${t}: устанавливаю пакеты`,
    done: () => 'Среда обучения готова',
  },
  adapter_train: {
    total: 400,
    duration: 3 * MINUTE,
    model: true,
    step: (c, t) => `Шаг обучения ${c} из ${t}`,
    done: () => 'Адаптер обучен и сравнён',
  },
  cases_backfill: {
    total: 12,
    duration: 60 * SECOND,
    model: false,
    step: (c, t) => `Месяцев загружено: ${c} из ${t}`,
    done: (job) => `Догружено обращений: ${job.result ?? 0}`,
  },
  cases_reclassify: {
    total: 310,
    duration: 30 * SECOND,
    model: true,
    step: (c, t) => `Писем пересчитано: ${c} из ${t}`,
    done: () => 'Метки обращений пересчитаны',
  },
  reply_cases: {
    total: 150,
    duration: 9 * SECOND,
    model: true,
    step: (c, t) => `Пересылок разобрано: ${c} из ${t}`,
    done: (job) => `Пар в базе обращений: ${job.result ?? 0}`,
  },
  email_index: {
    title: 'индексация писем',
    total: 1240,
    duration: 60 * SECOND,
    model: true,
    step: (c, t) => `Проиндексировано ${c} из ${t}`,
    done: () => 'Индекс обновлён',
  },
  email_reindex: {
    title: 'переиндексация с нуля',
    total: 1240,
    duration: 3 * MINUTE,
    model: true,
    step: (c, t) => `Пересчитано ${c} из ${t}`,
    done: () => 'Индекс пересчитан с нуля',
  },
};

export const JOB_TYPES = Object.keys(PROFILES);

// Types that work on the same data and so never run side by side.
const EXCLUSIVE = [
  ['imap_sync', 'imap_resync'],
  ['email_index', 'email_reindex'],
];

const isActive = (job) => job.status === 'running' || job.status === 'queued';

export class Jobs {
  #jobs = [];
  // type → error text: the next run of that type breaks off halfway.
  #failures = new Map();

  constructor(clock, onFinish) {
    this.clock = clock;
    this.onFinish = onFinish;
  }

  add(fields) {
    const profile = PROFILES[fields.type];
    const job = {
      id: newId(),
      status: 'running',
      message: null,
      error: null,
      progress_current: 0,
      progress_total: profile.total,
      duration: profile.duration,
      started_at: null,
      finished_at: null,
      after: null,
      result: null,
      failure: null,
      ...fields,
    };
    if (job.status === 'running' && job.started_at === null) job.started_at = job.created_at;
    this.#jobs.push(job);
    return job;
  }

  // Starting a type that already runs or waits answers that job; a type
  // that would work on the same data as an active one is refused.
  start(type) {
    if (!Object.hasOwn(PROFILES, type)) throw new HttpError(404, `Неизвестная операция: ${type}`);
    this.tick();
    const active = this.#jobs.find((j) => j.type === type && isActive(j));
    if (active) return active;
    const rival = EXCLUSIVE.find((pair) => pair.includes(type))?.find((t) => t !== type);
    if (rival && this.#jobs.some((j) => j.type === rival && isActive(j))) {
      throw new HttpError(
        409,
        `Сейчас идёт ${PROFILES[rival].title} — дождись её окончания и запусти снова`,
      );
    }
    const failure = this.#failures.get(type) ?? null;
    this.#failures.delete(type);
    const job = this.add({ type, created_at: this.clock(), failure });
    this.tick();
    return job;
  }

  failNext(type, error) {
    if (!Object.hasOwn(PROFILES, type)) throw new HttpError(404, `Неизвестная операция: ${type}`);
    this.#failures.set(type, error);
  }

  tick() {
    const now = this.clock();
    for (const job of this.#jobs) {
      if (job.status === 'queued') {
        const before = job.after ? this.#jobs.find((j) => j.id === job.after) : null;
        if (before && (before.status === 'running' || before.status === 'queued')) continue;
        job.status = 'running';
        job.started_at = before?.finished_at ?? job.created_at;
      }
      if (job.status !== 'running') continue;
      const profile = PROFILES[job.type];
      const elapsed = now - job.started_at;
      if (job.failure && elapsed >= job.duration / 2) {
        job.finished_at = job.started_at + job.duration / 2;
        job.progress_current = Math.floor(job.progress_total / 2);
        job.status = 'failed';
        job.error = job.failure;
        job.message = profile.step(job.progress_current, job.progress_total);
      } else if (elapsed >= job.duration) {
        job.finished_at = job.started_at + job.duration;
        job.progress_current = job.progress_total;
        job.status = 'done';
        job.result = this.onFinish(job);
        job.message = profile.done(job);
      } else {
        job.progress_current = Math.floor((job.progress_total * elapsed) / job.duration);
        job.message = profile.step(job.progress_current, job.progress_total);
      }
    }
  }

  list(limit) {
    this.tick();
    return [...this.#jobs]
      .sort((a, b) => b.created_at - a.created_at)
      .slice(0, limit)
      .map((j) => this.view(j));
  }

  // What the local model is busy with, for the reply composer's wait texts.
  activity() {
    this.tick();
    const job = this.#jobs.find((j) => j.status === 'running' && PROFILES[j.type].model);
    return { type: job ? job.type : null, job_id: job ? job.id : null };
  }

  view(j) {
    return {
      id: j.id,
      type: j.type,
      status: j.status,
      message: j.message,
      error: j.error,
      progress_current: j.status === 'queued' ? null : j.progress_current,
      progress_total: j.progress_total,
      created_at: iso(j.created_at),
      started_at: iso(j.started_at),
      finished_at: iso(j.finished_at),
    };
  }
}
