// The cases page's own rules: when more requests can be asked for, how a further page joins
// the list, and how a pair's lengths and a tab's count read.
import type { CaseStats, IncomingRequest } from '@/api/resources/cases';
import { countWithNoun } from '@/frame/format/plural';

/**
 * "Показать ещё" is offered while the figures are known and fewer requests are shown than came
 * in, unless the server has already answered a further page with nothing.
 */
export function canShowMore(stats: CaseStats | null, shown: number, exhausted: boolean): boolean {
  return stats !== null && !exhausted && shown < stats.incoming;
}

/**
 * A further page after those shown. A request that came in meanwhile moves the others down,
 * so the page may repeat some already shown: they are left out rather than listed twice.
 */
export function appendPage(shown: IncomingRequest[], page: IncomingRequest[]): IncomingRequest[] {
  const known = new Set(shown.map((item) => item.id));
  return [...shown, ...page.filter((item) => !known.has(item.id))];
}

/** "183 знака в обращении · 310 знаков в ответе", in the interface language. */
export function lengthsLine(
  requestLength: number,
  replyLength: number,
  t: (text: string) => string,
): string {
  const chars = (n: number) => countWithNoun(n, 'знак', 'знака', 'знаков');
  return `${chars(requestLength)} ${t('в обращении')} · ${chars(replyLength)}${t(' в ответе')}`;
}

/** A tab's label, followed by its count once the figures are loaded. */
export function tabLabel(label: string, count: number | null): string {
  return count === null ? label : `${label} · ${count}`;
}
