// External chat models: the catalog search and the price line.
import type { CatalogModel, Price } from '@/api/resources/settings';

export const MAX_SELECTED = 3;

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
  pricing: Price | null,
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
