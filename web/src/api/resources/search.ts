// Mail search of the assistant server: the filtered search with its explained hits, and the
// relevance marks kept as an evaluation set for search quality.
import { callJson } from '../client';
import { isRow, ShapeError, text } from './shape';

export interface SearchHit {
  email_id: string;
  subject: string | null;
  date: string | null;
  direction: string | null;
  sender: string | null;
  chunk_text: string;
  metadata_rank: number;
  text_rank: number;
  vector_rank: number;
}

/** The trimmed values of a search, dates as YYYY-MM-DD or null; sent along with every mark. */
export interface SearchQuery {
  query: string;
  sender: string;
  recipient: string;
  direction: string;
  date_from: string | null;
  date_to: string | null;
}

const searchShapeError = () =>
  new ShapeError('Сервер прислал результаты поиска в неожиданном виде');
const rank = (value: unknown): number =>
  typeof value === 'number' && Number.isFinite(value) ? value : 0;

function hit(row: unknown): SearchHit {
  if (!isRow(row)) throw searchShapeError();
  const id = typeof row.email_id === 'number' ? String(row.email_id) : text(row.email_id);
  if (!id) throw searchShapeError();
  return {
    email_id: id,
    subject: text(row.subject),
    date: text(row.date),
    direction: text(row.direction),
    sender: text(row.sender),
    chunk_text: text(row.chunk_text) ?? '',
    metadata_rank: rank(row.metadata_rank),
    text_rank: rank(row.text_rank),
    vector_rank: rank(row.vector_rank),
  };
}

function count(answer: unknown): number {
  if (!isRow(answer) || typeof answer.count !== 'number') throw searchShapeError();
  return answer.count;
}

/** The query string of a search: `q`, then each filter only when it is set. */
export function searchParams(query: SearchQuery): string {
  const params = new URLSearchParams({ q: query.query });
  if (query.sender) params.set('sender', query.sender);
  if (query.recipient) params.set('recipient', query.recipient);
  if (query.direction) params.set('direction', query.direction);
  if (query.date_from) params.set('date_from', query.date_from);
  if (query.date_to) params.set('date_to', query.date_to);
  return params.toString();
}

export async function searchMail(query: SearchQuery, signal?: AbortSignal): Promise<SearchHit[]> {
  const answer = await callJson<unknown>(`/api/chat/search?${searchParams(query)}`, { signal });
  if (!isRow(answer) || !Array.isArray(answer.results)) throw searchShapeError();
  return answer.results.map(hit);
}

export async function evaluationCount(): Promise<number> {
  return count(await callJson('/api/chat/search/evaluation'));
}

export async function markRelevant(query: SearchQuery, emailId: string): Promise<number> {
  const answer = await callJson('/api/chat/search/feedback', {
    method: 'POST',
    body: JSON.stringify({ ...query, email_id: emailId }),
  });
  return count(answer);
}
