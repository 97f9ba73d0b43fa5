// The case base: requests that came in through the shared mailboxes, the answered pairs the
// server drafts replies from, and their figures. Answers are checked at the boundary: a list
// or figures of the wrong shape are refused as a whole with a text the page shows.
import { callJson } from '../client';

export interface CaseStats {
  incoming: number;
  usable: number;
  total: number;
  hidden: number;
  sources: string[];
  minReplyChars: number;
}

export interface IncomingRequest {
  id: string;
  subject: string;
  paired: boolean;
  received_at: string | null;
  from_addr: string;
  preview: string;
  unread: boolean;
}

export interface CasePair {
  source_email_id: string;
  subject: string;
  requested_at: string | null;
  request_length: number;
  reply_length: number;
  request_text: string;
  reply_text: string;
  hidden: boolean;
}

export class CasesShapeError extends Error {
  constructor() {
    super('Сервер прислал обращения в неожиданном виде');
    this.name = 'CasesShapeError';
  }
}

/** The first page of incoming requests and each further one. */
export const INCOMING_PAGE = 100;
const PAIRS_LIMIT = 200;

type Row = Record<string, unknown>;

const isRow = (value: unknown): value is Row =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

const text = (value: unknown): string => (typeof value === 'string' ? value : '');

function count(value: unknown): number {
  return typeof value === 'number' && Number.isFinite(value) && value >= 0 ? value : 0;
}

function identifier(value: unknown): string {
  if (typeof value === 'number' && Number.isFinite(value)) return String(value);
  if (typeof value === 'string' && value !== '') return value;
  throw new CasesShapeError();
}

function list(answer: unknown): unknown[] {
  if (!Array.isArray(answer)) throw new CasesShapeError();
  return answer;
}

export function parseCaseStats(answer: unknown): CaseStats {
  if (!isRow(answer)) throw new CasesShapeError();
  const sources = Array.isArray(answer.sources) ? answer.sources : [];
  return {
    incoming: count(answer.incoming),
    usable: count(answer.usable),
    total: count(answer.total),
    hidden: count(answer.hidden),
    sources: sources.filter((item): item is string => typeof item === 'string' && item !== ''),
    minReplyChars: count(answer.min_reply_chars),
  };
}

export function parseIncoming(answer: unknown): IncomingRequest[] {
  return list(answer).map((row) => {
    if (!isRow(row)) throw new CasesShapeError();
    return {
      id: identifier(row.id),
      subject: text(row.subject),
      paired: row.paired === true,
      received_at: typeof row.received_at === 'string' ? row.received_at : null,
      from_addr: text(row.from_addr),
      preview: text(row.preview),
      unread: row.unread === true,
    };
  });
}

export function parsePairs(answer: unknown): CasePair[] {
  return list(answer).map((row) => {
    if (!isRow(row)) throw new CasesShapeError();
    return {
      source_email_id: identifier(row.source_email_id),
      subject: text(row.subject),
      requested_at: typeof row.requested_at === 'string' ? row.requested_at : null,
      request_length: count(row.request_length),
      reply_length: count(row.reply_length),
      request_text: text(row.request_text),
      reply_text: text(row.reply_text),
      hidden: row.hidden === true,
    };
  });
}

export async function loadCaseStats(): Promise<CaseStats> {
  return parseCaseStats(await callJson<unknown>('/api/cases/stats'));
}

export async function loadIncoming(offset = 0): Promise<IncomingRequest[]> {
  const page = offset > 0 ? `&offset=${offset}` : '';
  return parseIncoming(
    await callJson<unknown>(`/api/cases/incoming?limit=${INCOMING_PAGE}${page}`),
  );
}

export async function loadPairs(): Promise<CasePair[]> {
  return parsePairs(await callJson<unknown>(`/api/cases?limit=${PAIRS_LIMIT}`));
}

export async function setPairHidden(id: string, hidden: boolean): Promise<void> {
  await callJson(`/api/cases/${encodeURIComponent(id)}/hidden`, {
    method: 'POST',
    body: JSON.stringify({ hidden }),
  });
}

/** Starts the server job that rebuilds the base from the forwarded requests and their replies. */
export async function startCasesRebuild(): Promise<void> {
  await callJson('/api/jobs/reply_cases/start', { method: 'POST' });
}
