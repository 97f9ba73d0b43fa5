import { t } from '@/i18n/translate';
import { getLocale } from '@/i18n/language';

const units = ['Б', 'КБ', 'МБ', 'ГБ'];

/** Sizes in steps of 1024; one decimal under 10 (except for bytes), else a whole number. */
export function formatBytes(bytes: number | null | undefined): string {
  if (bytes === null || bytes === undefined || !Number.isFinite(bytes) || bytes < 0) return '—';
  let value = bytes;
  let unit = 0;
  while (value >= 1024 && unit < units.length - 1) {
    value /= 1024;
    unit += 1;
  }
  const decimals = unit > 0 && value < 10 ? 1 : 0;
  const number = new Intl.NumberFormat(getLocale(), {
    minimumFractionDigits: decimals,
    maximumFractionDigits: decimals,
    useGrouping: false,
  }).format(decimals ? value : Math.round(value));
  return `${number} ${t(units[unit])}`;
}
