// The case base: requests that came in through the shared mailboxes, the answered pairs the
// server drafts replies from, and their figures. A list or figures of the wrong shape are
// refused with a text the page shows; inside a list a record without its id is left out.
import { callJson } from '../client';
import { startJob } from './jobs';
import { enc, sendJson } from './send';
import { count, identifier, isRow, records, requiredId, ShapeError, text, texts } from './shape';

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

/** The first page of incoming requests and each further one. */
export const INCOMING_PAGE = 100;
const PAIRS_LIMIT = 200;

const SHAPE = 'Сервер прислал обращения в неожиданном виде';

function figure(value: unknown): number {
  const n = count(value);
  return n !== null && n >= 0 ? n : 0;
}

function listOf(answer: unknown): unknown[] {
  if (!Array.isArray(answer)) throw new ShapeError(SHAPE);
  return answer;
}

export function parseCaseStats(answer: unknown): CaseStats {
  if (!isRow(answer)) throw new ShapeError(SHAPE);
  return {
    incoming: figure(answer.incoming),
    usable: figure(answer.usable),
    total: figure(answer.total),
    hidden: figure(answer.hidden),
    sources: Array.isArray(answer.sources) ? texts(answer.sources).filter(Boolean) : [],
    minReplyChars: figure(answer.min_reply_chars),
  };
}

export function parseIncoming(answer: unknown): IncomingRequest[] {
  return records(listOf(answer), (value) => {
    if (!isRow(value)) throw new ShapeError(SHAPE);
    return {
      id: String(requiredId(value.id)),
      subject: text(value.subject) ?? '',
      paired: value.paired === true,
      received_at: text(value.received_at),
      from_addr: text(value.from_addr) ?? '',
      preview: text(value.preview) ?? '',
      unread: value.unread === true,
    };
  });
}

export function parsePairs(answer: unknown): CasePair[] {
  return records(listOf(answer), (value) => {
    if (!isRow(value)) throw new ShapeError(SHAPE);
    return {
      source_email_id: String(requiredId(value.source_email_id)),
      subject: text(value.subject) ?? '',
      requested_at: text(value.requested_at),
      request_length: figure(value.request_length),
      reply_length: figure(value.reply_length),
      request_text: text(value.request_text) ?? '',
      reply_text: text(value.reply_text) ?? '',
      hidden: value.hidden === true,
    };
  });
}

export async function fetchCaseStats(): Promise<CaseStats> {
  return parseCaseStats(await callJson<unknown>('/api/cases/stats'));
}

/** A page of incoming requests, newest first, after the `offset` already shown. */
export async function fetchIncoming(offset = 0): Promise<IncomingRequest[]> {
  const page = offset > 0 ? `&offset=${offset}` : '';
  return parseIncoming(
    await callJson<unknown>(`/api/cases/incoming?limit=${INCOMING_PAGE}${page}`),
  );
}

export async function fetchPairs(): Promise<CasePair[]> {
  return parsePairs(await callJson<unknown>(`/api/cases?limit=${PAIRS_LIMIT}`));
}

export async function setPairHidden(id: string, hidden: boolean): Promise<void> {
  await sendJson('POST', `/api/cases/${enc(id)}/hidden`, { hidden });
}

/**
 * Starts the server job that rebuilds the base from the forwarded requests and their replies.
 * Resolves to the run's id when the server names it in its answer, else null.
 */
export async function startCasesRebuild(): Promise<string | number | null> {
  const answer: unknown = await startJob('reply_cases');
  return isRow(answer) ? identifier(answer.id) : null;
}
