// External chat models: the providers' answers, the catalog search and the price line.
import { callJson } from '../../api/client';
import { isRow, putJson, textOf, textsOf } from './settingsApi';

export const MAX_SELECTED = 3;

export interface Provider {
  provider: string;
  title: string;
  has_key: boolean;
  models: string[];
}

export interface Pricing {
  prompt_per_million: number | null;
  completion_per_million: number | null;
  currency: string;
}

export interface CatalogModel {
  model_id: string;
  display_name: string;
  purpose: string;
  pricing: Pricing | null;
}

const SHAPE = 'Сервер прислал список внешних моделей в неожиданном виде';

function parseProviders(value: unknown): Provider[] {
  if (!isRow(value) || !Array.isArray(value.providers)) throw new Error(SHAPE);
  return value.providers.flatMap((item) =>
    isRow(item) && typeof item.provider === 'string'
      ? [
          {
            provider: item.provider,
            title: textOf(item.title) || item.provider,
            has_key: item.has_key === true,
            models: textsOf(item.models),
          },
        ]
      : [],
  );
}

const price = (value: unknown) =>
  typeof value === 'number' && Number.isFinite(value) ? value : null;

export async function loadProviders(): Promise<Provider[]> {
  return parseProviders(
    await callJson<unknown>('/api/settings/ai-providers', { cache: 'no-store' }),
  );
}

export async function loadCatalog(provider: string): Promise<CatalogModel[]> {
  const answer = await callJson<unknown>(
    `/api/settings/ai-providers/${encodeURIComponent(provider)}/models`,
    { cache: 'no-store' },
  );
  if (!isRow(answer) || !Array.isArray(answer.models)) throw new Error(SHAPE);
  return answer.models.flatMap((item) =>
    isRow(item) && typeof item.model_id === 'string'
      ? [
          {
            model_id: item.model_id,
            display_name: textOf(item.display_name) || item.model_id,
            purpose: textOf(item.purpose),
            pricing: isRow(item.pricing)
              ? {
                  prompt_per_million: price(item.pricing.prompt_per_million),
                  completion_per_million: price(item.pricing.completion_per_million),
                  currency: textOf(item.pricing.currency),
                }
              : null,
          },
        ]
      : [],
  );
}

export async function saveProvider(
  provider: string,
  apiKey: string | null,
  models: string[],
): Promise<Provider[]> {
  const body: Record<string, unknown> = { provider, models };
  if (apiKey !== null) body.api_key = apiKey;
  return parseProviders(await putJson<unknown>('/api/settings/ai-providers', body));
}

/** Models not yet chosen whose name, id and purpose contain the query; 10 or 30 at most. */
export function searchCatalog(
  catalog: readonly CatalogModel[],
  selected: readonly string[],
  query: string,
): CatalogModel[] {
  const needle = query.trim().toLowerCase();
  const found = catalog.filter(
    (model) =>
      !selected.includes(model.model_id) &&
      `${model.display_name} ${model.model_id} ${model.purpose}`.toLowerCase().includes(needle),
  );
  return found.slice(0, needle ? 30 : 10);
}

function amount(value: number, locale: string): string {
  if (value === 0) return '0';
  const digits = value < 0.01 ? 4 : value < 10 ? 2 : 0;
  return new Intl.NumberFormat(locale, { maximumFractionDigits: digits }).format(value);
}

function sign(currency: string): string {
  if (currency === 'RUB') return '₽';
  if (currency === 'USD') return '$';
  return `${currency} `;
}

/** "₽180 вход · ₽720 ответ / 1 млн", with "—" for a missing price. */
export function priceText(
  pricing: Pricing | null,
  t: (text: string) => string,
  locale = 'ru-RU',
): string {
  const input = pricing?.prompt_per_million ?? null;
  const output = pricing?.completion_per_million ?? null;
  if (!pricing || (input === null && output === null)) return t('цена не указана');
  const one = (value: number | null) =>
    value === null ? '—' : `${sign(pricing.currency)}${amount(value, locale)}`;
  return `${one(input)}${t(' вход · ')}${one(output)}${t(' ответ / 1 млн')}`;
}
