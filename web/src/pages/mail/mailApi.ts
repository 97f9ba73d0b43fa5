// The mail endpoints of the assistant server, typed for the mail views.

import { callJson } from '@/api/client';
import { errorText, ApiError } from '@/api/errors';
import { fetchRaw } from '@/api/fetchRaw';
import { fetchJobs, parseJob, startJob, type Job } from '@/api/resources/jobs';
import type { Filters } from './list/listQuery';
import { listPath, unreadCountPath } from './list/listQuery';
import type {
  AttachmentState,
  AttachmentSummaryItem,
  Letter,
  MailItem,
  ThreadItem,
} from './mailTypes';

const LIST_TIMEOUT_MS = 20_000;
const enc = encodeURIComponent;

const postJson = <T>(path: string, body?: unknown, signal?: AbortSignal) =>
  callJson<T>(path, {
    method: 'POST',
    body: body === undefined ? undefined : JSON.stringify(body),
    signal,
  });

export const fetchList = (filters: Filters, offset: number, signal?: AbortSignal) =>
  callJson<MailItem[]>(listPath(filters, offset), {
    cache: 'no-store',
    timeoutMs: LIST_TIMEOUT_MS,
    signal,
  });

export async function fetchUnreadCount(filters: Filters, signal?: AbortSignal): Promise<number> {
  const answer = await callJson<{ unread?: number }>(unreadCountPath(filters, 0), {
    cache: 'no-store',
    timeoutMs: LIST_TIMEOUT_MS,
    signal,
  });
  return typeof answer?.unread === 'number' ? answer.unread : 0;
}

export const setSeen = (id: string, seen: boolean) =>
  postJson<unknown>(`/api/emails/${enc(id)}/seen`, { seen });

export const deleteLetter = (id: string) => postJson<unknown>(`/api/emails/${enc(id)}/delete`);

export const markAllSeen = (body: {
  folder: string | null;
  kind: string | null;
  direction: string | null;
}) => postJson<unknown>('/api/emails/seen-all', body);

export async function latestSyncJob(): Promise<Job | null> {
  return (await fetchJobs(20)).find((job) => job.type === 'imap_sync') ?? null;
}

/** Starts a synchronisation; the answer is the new run, or a queued one when it says nothing. */
export async function startSync(): Promise<Job> {
  const answer = await startJob('imap_sync');
  try {
    return parseJob(answer);
  } catch {
    return { ...parseJob({ id: '', type: 'imap_sync' }), status: 'queued' };
  }
}

export const fetchLetter = (id: string, signal?: AbortSignal) =>
  callJson<Letter>(`/api/emails/${enc(id)}`, { signal });

export const fetchThread = (id: string, signal?: AbortSignal) =>
  callJson<ThreadItem[]>(`/api/emails/${enc(id)}/thread?metadata_only=true`, { signal });

export const fetchAttachmentStates = (id: string) =>
  callJson<AttachmentState[]>(`/api/emails/${enc(id)}/attachments`);

export const readAttachments = (id: string) =>
  postJson<AttachmentState[]>(`/api/emails/${enc(id)}/attachments/read`);

export const attachmentPath = (id: string, position: number) =>
  `/api/emails/${enc(id)}/attachments/${position}/file`;

/** Fetches a file of the server (an attachment, an inline image); raises the server's text. */
export async function fetchFile(path: string, signal?: AbortSignal): Promise<Blob> {
  const response = await fetchRaw(path, { signal });
  if (!response.ok) throw new ApiError(await errorText(response), response.status);
  return response.blob();
}

export const inlineImagePath = (id: string, contentId: string) =>
  `/api/emails/${enc(id)}/inline/${enc(contentId)}`;

export interface SummaryAnswer {
  summary: string | null;
  attachments: AttachmentSummaryItem[] | null;
}

export const summarize = (id: string, force: boolean) =>
  postJson<SummaryAnswer>(`/api/emails/${enc(id)}/summary?force=${force}`);

export const summarizeThread = (id: string, force: boolean) =>
  postJson<SummaryAnswer>(`/api/emails/${enc(id)}/thread-summary?force=${force}`);

export const extractTasks = (id: string) => postJson<unknown[]>(`/api/emails/${enc(id)}/tasks`);

export interface Contact {
  address: string;
  name: string | null;
  mine: boolean;
  letters: number;
}

export const fetchContacts = (q: string, signal?: AbortSignal) =>
  callJson<Contact[]>(`/api/contacts?q=${enc(q)}&limit=8`, { signal });

export interface SendAnswer {
  sent_warning?: string | null;
  learning?: unknown;
}

const postForm = (path: string, form: FormData) =>
  callJson<SendAnswer>(path, { method: 'POST', body: form });

export const composeLetter = (form: FormData) => postForm('/api/mail/compose', form);
export const sendReply = (id: string, form: FormData) =>
  postForm(`/api/emails/${enc(id)}/send`, form);

/** Forwarding reports its failure as the server's detail, or the bare status number. */
export async function forwardLetter(id: string, form: FormData): Promise<SendAnswer> {
  const response = await fetchRaw(`/api/emails/${enc(id)}/forward`, { method: 'POST', body: form });
  const text = await response.text();
  let body: unknown = null;
  try {
    body = text ? JSON.parse(text) : null;
  } catch {
    body = null;
  }
  if (!response.ok) {
    const detail = (body as { detail?: unknown } | null)?.detail;
    const message =
      typeof detail === 'string'
        ? detail
        : detail !== undefined && detail !== null
          ? JSON.stringify(detail)
          : String(response.status);
    throw new ApiError(message, response.status);
  }
  return (body as SendAnswer) ?? {};
}

export interface PreparedReply {
  draft?: string | null;
  triage?: Record<string, unknown> | null;
  adapter_notice?: string | null;
  [detail: string]: unknown;
}

export const prepareReply = (
  id: string,
  body: { instruction: string | null; use_cases: boolean },
  signal?: AbortSignal,
) => postJson<PreparedReply>(`/api/emails/${enc(id)}/draft`, body, signal);

export interface ProofreadIssue {
  kind: string;
  quote: string;
  fix: string;
  comment: string;
}

export interface ProofreadAnswer {
  parsed: boolean;
  issues: ProofreadIssue[];
  corrected: string | null;
}

export const proofread = (body: string) =>
  postJson<ProofreadAnswer>('/api/drafts/proofread', { body });
