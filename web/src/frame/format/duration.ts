import { t } from '@/i18n/translate';
import { toDate } from './dates';

/**
 * Time between two moments (or from one until now): "N с" under a minute, "N мин N с"
 * under an hour, else "N ч N мин". A missing start gives "—".
 */
export function formatDuration(
  from: string | number | Date | null | undefined,
  to: string | number | Date | null | undefined = new Date(),
): string {
  const start = toDate(from);
  const end = toDate(to) ?? new Date();
  if (!start) return '—';
  return formatSeconds(Math.max(0, Math.floor((end.getTime() - start.getTime()) / 1000)));
}

export function formatSeconds(total: number): string {
  const s = t('с');
  const min = t('мин');
  const h = t('ч');
  const seconds = Math.max(0, Math.floor(total));
  if (seconds < 60) return `${seconds} ${s}`;
  if (seconds < 3600) return `${Math.floor(seconds / 60)} ${min} ${seconds % 60} ${s}`;
  return `${Math.floor(seconds / 3600)} ${h} ${Math.floor((seconds % 3600) / 60)} ${min}`;
}
