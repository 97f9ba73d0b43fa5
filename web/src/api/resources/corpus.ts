// The correspondence corpus: one document per mail thread with its letters as Markdown, the
// user's replies and the local model's observations, sorted by the server into queues.
import { callJson } from '../client';
import {
  count,
  counts,
  job,
  list,
  postJson,
  requiredText,
  row,
  text,
  type JobState,
} from './answerShape';

export const CORPUS_PAGE_SIZE = 20;

export interface CorpusStats {
  job: JobState | null;
  documents: number;
  threads_total: number;
  threads_with_replies: number;
  ready: number;
  reviewed: number;
  excluded: number;
  errors: number;
  auto_enabled: boolean;
  qualification_counts: Record<string, number>;
  technical_count: number;
}

export interface CorpusRow {
  id: string;
  title: string;
  email_count: number;
  reply_count: number;
  qualification: string | null;
  reviewed: boolean;
  status: string;
  excluded: boolean;
  edited: boolean;
  attachments_unread: number;
}

export interface CorpusAttachment {
  email_id: string | null;
  position: number | null;
  filename: string;
  size: number | null;
  content_type: string | null;
  status: string | null;
}

export interface CorpusDocument extends CorpusRow {
  updated_at: string;
  model: string | null;
  parts_done: number;
  quality_report: { examples: number; reasons: Record<string, number> };
  error: string | null;
  analysis: string;
  attachments: CorpusAttachment[];
  source_markdown: string;
}

export interface CorpusPage {
  items: CorpusRow[];
  total: number;
}

export interface CorpusQuery {
  q: string;
  state: string;
  offset: number;
}

export function parseStats(answer: unknown): CorpusStats {
  const s = row(answer, 'corpus stats');
  return {
    job: job(s.job),
    documents: count(s.documents),
    threads_total: count(s.threads_total),
    threads_with_replies: count(s.threads_with_replies),
    ready: count(s.ready),
    reviewed: count(s.reviewed),
    excluded: count(s.excluded),
    errors: count(s.errors),
    auto_enabled: s.auto_enabled === true,
    qualification_counts: counts(s.qualification_counts),
    technical_count: count(s.technical_count),
  };
}

function parseRow(value: unknown): CorpusRow {
  const r = row(value, 'corpus row');
  return {
    id: requiredText(r.id, 'id'),
    title: text(r.title) ?? '',
    email_count: count(r.email_count),
    reply_count: count(r.reply_count),
    qualification: text(r.qualification),
    reviewed: r.reviewed === true,
    status: text(r.status) ?? '',
    excluded: r.excluded === true,
    edited: r.edited === true,
    attachments_unread: count(r.attachments_unread),
  };
}

function attachment(value: unknown): CorpusAttachment {
  const a = row(value, 'attachment');
  return {
    email_id: text(a.email_id),
    position: typeof a.position === 'number' ? a.position : null,
    filename: text(a.filename) ?? '',
    size: typeof a.size === 'number' ? a.size : null,
    content_type: text(a.content_type),
    status: text(a.status),
  };
}

export function parseDocument(answer: unknown): CorpusDocument {
  const d = row(answer, 'document');
  const report =
    d.quality_report === null || d.quality_report === undefined
      ? {}
      : row(d.quality_report, 'quality_report');
  return {
    ...parseRow(d),
    updated_at: requiredText(d.updated_at, 'updated_at'),
    model: text(d.model),
    parts_done: count(d.parts_done),
    quality_report: { examples: count(report.examples), reasons: counts(report.reasons) },
    error: text(d.error),
    analysis: text(d.analysis) ?? '',
    attachments: list(d.attachments, 'attachments').map(attachment),
    source_markdown: text(d.source_markdown) ?? '',
  };
}

export const corpusListPath = ({ q, state, offset }: CorpusQuery) =>
  `/api/context/corpus?${new URLSearchParams({
    q,
    state,
    offset: String(offset),
    limit: String(CORPUS_PAGE_SIZE),
  })}`;

const enc = encodeURIComponent;

export const fetchCorpusStats = async (signal?: AbortSignal) =>
  parseStats(await callJson('/api/context/corpus/stats', { signal }));

export async function fetchCorpusPage(
  query: CorpusQuery,
  signal?: AbortSignal,
): Promise<CorpusPage> {
  const answer = row(await callJson(corpusListPath(query), { signal }), 'corpus list');
  return { items: list(answer.items, 'items').map(parseRow), total: count(answer.total) };
}

export const fetchDocument = async (id: string, signal?: AbortSignal) =>
  parseDocument(await callJson(`/api/context/corpus/${enc(id)}`, { signal }));

export type DocumentChange = { reviewed: boolean } | { excluded: boolean } | { analysis: string };

/** Changes one thing, only over the version that was loaded (`expected_updated_at`). */
export async function patchDocument(
  id: string,
  expectedUpdatedAt: string,
  change: DocumentChange,
): Promise<CorpusDocument> {
  return parseDocument(
    await callJson(`/api/context/corpus/${enc(id)}`, {
      method: 'PATCH',
      body: JSON.stringify({ expected_updated_at: expectedUpdatedAt, ...change }),
    }),
  );
}

export const retryDocument = (id: string) =>
  callJson(`/api/context/corpus/${enc(id)}/retry`, postJson());

export const startCorpus = () => callJson('/api/jobs/correspondence_corpus/start', postJson());

export async function pauseCorpus(): Promise<string> {
  const answer = await callJson('/api/context/corpus/pause', postJson());
  return text(row(answer ?? {}, 'pause').message) ?? '';
}

export const setCorpusAuto = (enabled: boolean) =>
  callJson('/api/settings', {
    method: 'PUT',
    body: JSON.stringify({ 'corpus.auto_enabled': enabled }),
  });

export const corpusExportPath = (reviewedOnly: boolean) =>
  `/api/context/corpus/export?reviewed_only=${reviewedOnly}`;

export const documentMarkdownPath = (id: string) => `/api/context/corpus/${enc(id)}/markdown`;

export const attachmentFilePath = (emailId: string, position: number) =>
  `/api/emails/${enc(emailId)}/attachments/${position}/file`;
