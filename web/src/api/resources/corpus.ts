// The correspondence corpus: one document per mail thread with its letters as Markdown, the
// user's replies and the local model's observations, sorted by the server into queues.
import { callJson } from '../client';
import { counts, figure, optionalJob } from './answerShape';
import type { Job } from './jobs';
import { enc, sendJson } from './send';
import { saveSettings } from './settings';
import { list, requiredText, row, text } from './shape';

export const CORPUS_PAGE_SIZE = 20;

export interface CorpusStats {
  job: Job | null;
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
  const s = row(answer);
  return {
    job: optionalJob(s.job),
    documents: figure(s.documents),
    threads_total: figure(s.threads_total),
    threads_with_replies: figure(s.threads_with_replies),
    ready: figure(s.ready),
    reviewed: figure(s.reviewed),
    excluded: figure(s.excluded),
    errors: figure(s.errors),
    auto_enabled: s.auto_enabled === true,
    qualification_counts: counts(s.qualification_counts),
    technical_count: figure(s.technical_count),
  };
}

function parseRow(value: unknown): CorpusRow {
  const r = row(value);
  return {
    id: requiredText(r.id),
    title: text(r.title) ?? '',
    email_count: figure(r.email_count),
    reply_count: figure(r.reply_count),
    qualification: text(r.qualification),
    reviewed: r.reviewed === true,
    status: text(r.status) ?? '',
    excluded: r.excluded === true,
    edited: r.edited === true,
    attachments_unread: figure(r.attachments_unread),
  };
}

function attachment(value: unknown): CorpusAttachment {
  const a = row(value);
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
  const d = row(answer);
  const report =
    d.quality_report === null || d.quality_report === undefined ? {} : row(d.quality_report);
  return {
    ...parseRow(d),
    updated_at: requiredText(d.updated_at),
    model: text(d.model),
    parts_done: figure(d.parts_done),
    quality_report: { examples: figure(report.examples), reasons: counts(report.reasons) },
    error: text(d.error),
    analysis: text(d.analysis) ?? '',
    attachments: list(d.attachments).map(attachment),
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

export const fetchCorpusStats = async (signal?: AbortSignal) =>
  parseStats(await callJson('/api/context/corpus/stats', { signal }));

export async function fetchCorpusPage(
  query: CorpusQuery,
  signal?: AbortSignal,
): Promise<CorpusPage> {
  const answer = row(await callJson(corpusListPath(query), { signal }));
  return { items: list(answer.items).map(parseRow), total: figure(answer.total) };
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
    await sendJson('PATCH', `/api/context/corpus/${enc(id)}`, {
      expected_updated_at: expectedUpdatedAt,
      ...change,
    }),
  );
}

export const retryDocument = (id: string) =>
  sendJson('POST', `/api/context/corpus/${enc(id)}/retry`);

export const startCorpus = () => sendJson('POST', '/api/jobs/correspondence_corpus/start');

export async function pauseCorpus(): Promise<string> {
  const answer = await sendJson('POST', '/api/context/corpus/pause');
  return text(row(answer ?? {}).message) ?? '';
}

export const setCorpusAuto = (enabled: boolean) => saveSettings({ 'corpus.auto_enabled': enabled });

export const corpusExportPath = (reviewedOnly: boolean) =>
  `/api/context/corpus/export?reviewed_only=${reviewedOnly}`;

export const documentMarkdownPath = (id: string) => `/api/context/corpus/${enc(id)}/markdown`;

export const attachmentFilePath = (emailId: string, position: number) =>
  `/api/emails/${enc(emailId)}/attachments/${position}/file`;
