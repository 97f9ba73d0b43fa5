// External chat models: two providers, each with a key kept by the server
// and up to three models chosen across both.
import { HttpError } from '../lib/http.mjs';
import { choice, text } from '../lib/validate.mjs';

export const MAX_EXTERNAL_MODELS = 3;

const price = (prompt, completion, currency) => ({
  prompt_per_million: prompt,
  completion_per_million: completion,
  currency,
});

const CATALOGS = {
  openrouter: [
    [
      'anthropic/claude-sonnet-4',
      'Claude Sonnet 4',
      'Длинные письма, аккуратный стиль',
      price(3, 15, 'USD'),
    ],
    [
      'anthropic/claude-opus-4',
      'Claude Opus 4',
      'Сложные рассуждения и документы',
      price(15, 75, 'USD'),
    ],
    ['openai/gpt-4.1', 'GPT-4.1', 'Универсальная модель для чата', price(2, 8, 'USD')],
    ['openai/gpt-4.1-mini', 'GPT-4.1 mini', 'Быстрые ответы, недорого', price(0.4, 1.6, 'USD')],
    [
      'google/gemini-2.5-pro',
      'Gemini 2.5 Pro',
      'Большие вложения и таблицы',
      price(1.25, 10, 'USD'),
    ],
    [
      'google/gemini-2.5-flash',
      'Gemini 2.5 Flash',
      'Быстрый разбор длинных текстов',
      price(0.3, 2.5, 'USD'),
    ],
    ['deepseek/deepseek-chat', 'DeepSeek V3', 'Код и расчёты', price(0.27, 1.1, 'USD')],
    [
      'meta-llama/llama-3.3-70b-instruct',
      'Llama 3.3 70B',
      'Открытая модель общего назначения',
      price(0.12, 0.3, 'USD'),
    ],
    [
      'qwen/qwen3-235b-a22b',
      'Qwen3 235B',
      'Рассуждения на русском и английском',
      price(0.13, 0.6, 'USD'),
    ],
    [
      'mistralai/mistral-small-3.2',
      'Mistral Small 3.2',
      'Короткие ответы и перевод',
      price(0.0005, 0.0015, 'USD'),
    ],
    ['x-ai/grok-3', 'Grok 3', 'Свежие темы и длинный контекст', price(3, null, 'USD')],
    ['openrouter/auto', 'Auto Router', 'Автоматический выбор модели', null],
  ],
  polza: [
    ['gpt-4.1', 'GPT-4.1', 'Универсальная модель для чата', price(180, 720, 'RUB')],
    ['gpt-4.1-mini', 'GPT-4.1 mini', 'Быстрые ответы, недорого', price(36, 144, 'RUB')],
    [
      'claude-sonnet-4',
      'Claude Sonnet 4',
      'Длинные письма, аккуратный стиль',
      price(270, 1350, 'RUB'),
    ],
    ['gemini-2.5-pro', 'Gemini 2.5 Pro', 'Большие вложения и таблицы', price(112.5, 900, 'RUB')],
    ['deepseek-r1', 'DeepSeek R1', 'Пошаговые рассуждения', price(49.5, 198, 'RUB')],
    ['yandexgpt-5-pro', 'YandexGPT 5 Pro', 'Деловые тексты на русском', price(1200, 1200, 'RUB')],
    ['gigachat-2-max', 'GigaChat 2 Max', 'Русский язык и документы', price(1950, 1950, 'RUB')],
    ['qwen3-235b', 'Qwen3 235B', 'Рассуждения на русском и английском', price(12, 54, 'RUB')],
  ],
};

const TITLES = { openrouter: 'OpenRouter', polza: 'Polza.ai' };
export const PROVIDERS = Object.keys(TITLES);

export function catalog(provider) {
  return CATALOGS[provider].map(([model_id, display_name, purpose, pricing]) => ({
    model_id,
    display_name,
    purpose,
    pricing,
  }));
}

export function defaultProviders() {
  return {
    openrouter: { key: null, models: [] },
    polza: { key: 'pz-demo-0000', models: ['gpt-4.1', 'yandexgpt-5-pro'] },
  };
}

export function providersView(providers) {
  return PROVIDERS.map((provider) => ({
    provider,
    title: TITLES[provider],
    has_key: providers[provider].key !== null,
    models: [...providers[provider].models],
  }));
}

export function providerOf(name) {
  if (!PROVIDERS.includes(name)) throw new HttpError(404, 'Неизвестный поставщик моделей');
  return name;
}

// Applies {provider, api_key, models}: a missing key keeps the stored one,
// an empty one deletes it; the models stay chosen either way.
export function saveProvider(providers, body) {
  const provider = choice(body, 'provider', PROVIDERS);
  const key = text(body, 'api_key', { max: 500 });
  const models = body.models ?? [];
  if (!Array.isArray(models) || models.some((m) => typeof m !== 'string'))
    throw new HttpError(422, 'Поле «models» должно быть списком идентификаторов');
  const unique = [...new Set(models)];
  const others = PROVIDERS.filter((p) => p !== provider).reduce(
    (sum, p) => sum + providers[p].models.length,
    0,
  );
  if (unique.length + others > MAX_EXTERNAL_MODELS)
    throw new HttpError(422, 'Можно выбрать не больше трёх внешних моделей');
  const known = new Set(CATALOGS[provider].map(([id]) => id));
  const unknown = unique.find((id) => !known.has(id));
  if (unknown) throw new HttpError(422, `Модели «${unknown}» нет в каталоге ${TITLES[provider]}`);
  const entry = providers[provider];
  if (key !== null) entry.key = key.trim() === '' ? null : key.trim();
  entry.models = unique;
  return providersView(providers);
}
