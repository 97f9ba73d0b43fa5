// The filtered search's own rules: what is sent, when it may be sent, and how a hit reads.
import type { SearchHit, SearchQuery } from '@/api/resources/search';

export const MIN_QUERY = 2;
export const FRAGMENT_LENGTH = 280;

export interface SearchFields {
  query: string;
  sender: string;
  recipient: string;
  direction: string;
  dateFrom: string;
  dateTo: string;
}

export const EMPTY_FIELDS: SearchFields = {
  query: '',
  sender: '',
  recipient: '',
  direction: '',
  dateFrom: '',
  dateTo: '',
};

export const canSearch = (fields: SearchFields) => fields.query.trim().length >= MIN_QUERY;

/** The trimmed values of the form, with empty dates as null. */
export function searchQuery(fields: SearchFields): SearchQuery {
  return {
    query: fields.query.trim(),
    sender: fields.sender.trim(),
    recipient: fields.recipient.trim(),
    direction: fields.direction,
    date_from: fields.dateFrom || null,
    date_to: fields.dateTo || null,
  };
}

/** Why a hit matched, one untranslated text per method that found it. */
export function matchReasons(hit: SearchHit): string[] {
  const reasons: string[] = [];
  if (hit.metadata_rank) reasons.push('тема или адреса');
  if (hit.text_rank) reasons.push('текст письма');
  if (hit.vector_rank) reasons.push('похожее по смыслу');
  return reasons;
}

/** The first 280 characters of the fragment, cut without an ellipsis. */
export function fragment(text: string): string {
  const chars = Array.from(text);
  return chars.length > FRAGMENT_LENGTH ? chars.slice(0, FRAGMENT_LENGTH).join('') : text;
}
