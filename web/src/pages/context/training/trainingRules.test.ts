import { describe, expect, test } from 'vitest';
import { ApiError } from '@/api/errors';
import type { AdapterModel, Dataset, Run } from '@/api/resources/training';
import {
  canActivate,
  canTrain,
  limitValid,
  loadFailureText,
  runLabel,
  stepPlan,
  teacherEstimate,
  type TrainGate,
} from './trainingRules';

describe('the limit of pairs or steps', () => {
  test.each([
    ['20', false, false, true],
    ['2000', false, false, true],
    ['19', false, false, false],
    ['2001', false, false, false],
    ['20.5', false, false, false],
    ['', false, false, false],
    [' 150 ', true, false, true],
    ['19', true, true, true],
    ['abc', false, true, false],
  ])('%j with epochs %s and whole dataset %s is valid: %s', (raw, epochs, whole, valid) => {
    expect(limitValid(raw, epochs, whole)).toBe(valid);
  });

  test('steps: the whole split or the limit, times the epochs', () => {
    expect(stepPlan(150, true, null, 2)).toEqual({ perEpoch: 150, epochs: 2, steps: 300 });
    expect(stepPlan(150, false, 100, 2)).toEqual({ perEpoch: 100, epochs: 2, steps: 200 });
    expect(stepPlan(80, false, 100, 3)).toEqual({ perEpoch: 80, epochs: 3, steps: 240 });
  });
});

const dataset = (over: Partial<Dataset> = {}, allSplits = true): Dataset => ({
  id: 'd',
  status: 'ready',
  stale: false,
  report: {
    examples: 40,
    groups: 30,
    short_replies: 0,
    admissions: { automatic: 1, human: 1 },
    has_all_splits: allSplits,
    skipped: {},
    splits: { train: 30, valid: 5, test: 5 },
    error: null,
  },
  ...over,
});
const model: AdapterModel = { key: 'm', label: 'M', warning: null, trainable: true };
const gate: TrainGate = {
  somethingRuns: false,
  jobActive: false,
  limitValid: true,
  mode: 'correspondence',
  chosenPairs: 0,
  model,
  dataset: dataset(),
};

test.each([
  [{}, true],
  [{ somethingRuns: true }, false],
  [{ jobActive: true }, false],
  [{ limitValid: false }, false],
  [{ mode: 'teacher' }, false],
  [{ mode: 'teacher', chosenPairs: 1 }, true],
  [{ model: null }, false],
  [{ model: { ...model, trainable: false } }, false],
  [{ dataset: dataset({ stale: true }) }, false],
  [{ dataset: dataset({ status: 'error' }) }, false],
  [{ dataset: dataset({}, false) }, false],
  [{ dataset: null }, false],
])('training with %j is allowed: %s', (over, allowed) => {
  expect(canTrain({ ...gate, ...over } as TrainGate)).toBe(allowed);
});

const run = (choices: (string | null)[], over: Partial<Run> = {}): Run =>
  ({
    id: 'r',
    status: 'ready',
    activation_error: null,
    comparisons: choices.map((choice, index) => ({ index, choice })),
    ...over,
  }) as Run;

test.each([
  [run(['adapted', 'baseline']), true],
  [run(['tie']), true],
  [run(['adapted', null]), false],
  [run(['baseline', 'reject']), false],
  [run([]), false],
  [run(['adapted'], { activation_error: 'нет памяти' }), false],
  [run(['adapted'], { status: 'training' }), false],
])('switching the style on for %j: %s', (value, allowed) => {
  expect(canActivate(value)).toBe(allowed);
});

describe('a failed load of the training data', () => {
  test.each([
    [new DOMException('x', 'TimeoutError'), 'Сервер не ответил за 20 секунд.'],
    [new ApiError('Сервис недоступен', 503), 'Ошибка сервера (HTTP 503)'],
    [new ApiError('Запуск обучения не найден', 404), 'Запуск обучения не найден'],
    [
      new TypeError('Failed to fetch'),
      'Не удалось получить данные обучения. Проверьте подключение к серверу.',
    ],
  ])('%s reads %j', (failure, text) => {
    expect(loadFailureText(failure)).toBe(text);
  });
});

test('a run label joins the model, a short 24-hour date and the id start', () => {
  const label = runLabel(
    { id: '0123456789abcdef', model_key: 'qwen', created_at: '2026-12-31T17:05:00+03:00' },
    'ru-RU',
  );
  expect(label).toMatch(/^qwen · \d{2}\.\d{2}\.\d{4}, \d{2}:05 · 01234567$/);
});

test('the teacher estimate is for 500 input and 250 output tokens', () => {
  expect(teacherEstimate({ input: 27.5, output: 110 })).toBeCloseTo(0.04125);
});
