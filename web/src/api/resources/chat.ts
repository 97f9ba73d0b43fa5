// Chat sessions of the assistant server and their streamed answers, checked at the boundary:
// a session or message of the wrong shape is refused as a whole, so the page reports it
// instead of drawing half a conversation.
import { callJson } from '../client';
import { postStream, postStreamForm, type StreamOptions } from '../stream';
import { identifier, isRow, list, ShapeError, text } from './shape';

export type ChatMode = 'chat' | 'email_rag';

export interface ChatAttachment {
  name: string;
  content_type: string;
  size: number;
  kind: 'image' | 'text';
}

export interface ChatSource {
  number: number;
  email_id: string;
  subject: string | null;
  sender: string | null;
  date: string | null;
}

/** What an answer produced besides its text; a draft letter is the kind the page opens. */
export interface ChatArtifact {
  kind: string;
  to?: string;
  subject?: string;
  body?: string;
  text?: string;
}

export interface ChatMessage {
  id: string;
  role: 'user' | 'assistant';
  content: string;
  created_at: string | null;
  attachments: ChatAttachment[];
  sources: ChatSource[];
  artifact: ChatArtifact | null;
}

export interface ChatSession {
  id: string;
  title: string;
  mode: string;
  model: string | null;
  updated_at: string | null;
}

export interface LoadedSession extends ChatSession {
  messages: ChatMessage[];
}

/** The conversation came in a form the page cannot show. */
export const chatShapeError = () => new ShapeError('Сервер прислал беседу в неожиданном виде');

const id = (value: unknown): string | null => {
  const found = identifier(value);
  return found === null ? null : String(found);
};

function items(value: unknown): unknown[] {
  try {
    return list(value);
  } catch {
    throw chatShapeError();
  }
}

function attachment(row: unknown): ChatAttachment {
  if (!isRow(row) || typeof row.name !== 'string') throw chatShapeError();
  const type = text(row.content_type) ?? '';
  return {
    name: row.name,
    content_type: type,
    size: typeof row.size === 'number' && row.size >= 0 ? row.size : 0,
    kind:
      row.kind === 'image' || (row.kind !== 'text' && type.startsWith('image/')) ? 'image' : 'text',
  };
}

/** A source letter; null when the row is not one, so one bad row drops only itself. */
export function parseSource(row: unknown): ChatSource | null {
  if (!isRow(row)) return null;
  const emailId = id(row.email_id);
  if (emailId === null) return null;
  return {
    number: typeof row.number === 'number' ? row.number : 0,
    email_id: emailId,
    subject: text(row.subject),
    sender: text(row.sender),
    date: text(row.date),
  };
}

export function parseArtifact(value: unknown): ChatArtifact | null {
  if (!isRow(value) || typeof value.kind !== 'string') return null;
  const field = (key: string) => text(value[key]) ?? undefined;
  return {
    kind: value.kind,
    to: field('to'),
    subject: field('subject'),
    body: field('body'),
    text: field('text'),
  };
}

function message(row: unknown): ChatMessage {
  if (!isRow(row) || (row.role !== 'user' && row.role !== 'assistant')) throw chatShapeError();
  const messageId = id(row.id);
  if (messageId === null || (row.content !== null && typeof row.content !== 'string'))
    throw chatShapeError();
  return {
    id: messageId,
    role: row.role,
    content: text(row.content) ?? '',
    created_at: text(row.created_at),
    attachments: items(row.attachments).map(attachment),
    sources: items(row.sources).flatMap((s) => parseSource(s) ?? []),
    artifact: parseArtifact(row.artifact),
  };
}

export function parseSession(row: unknown): ChatSession {
  if (!isRow(row)) throw chatShapeError();
  const sessionId = id(row.id);
  if (sessionId === null) throw chatShapeError();
  return {
    id: sessionId,
    title: text(row.title) ?? '',
    mode: text(row.mode) ?? 'chat',
    model: text(row.model),
    updated_at: text(row.updated_at),
  };
}

function parseLoaded(row: unknown): LoadedSession {
  if (!isRow(row)) throw chatShapeError();
  return { ...parseSession(row), messages: items(row.messages).map(message) };
}

const enc = encodeURIComponent;
const jsonBody = (body: unknown) => ({ body: JSON.stringify(body) });

export async function listSessions(mode: ChatMode): Promise<ChatSession[]> {
  return items(await callJson(`/api/chat/sessions?mode=${enc(mode)}`)).map(parseSession);
}

export async function loadSession(sessionId: string, signal?: AbortSignal): Promise<LoadedSession> {
  return parseLoaded(await callJson(`/api/chat/sessions/${enc(sessionId)}`, { signal }));
}

export async function createSession(mode: ChatMode): Promise<ChatSession> {
  return parseSession(
    await callJson('/api/chat/sessions', { method: 'POST', ...jsonBody({ mode }) }),
  );
}

export async function deleteSession(sessionId: string): Promise<void> {
  await callJson(`/api/chat/sessions/${enc(sessionId)}`, { method: 'DELETE' });
}

export async function setSessionModel(sessionId: string, model: string): Promise<ChatSession> {
  return parseSession(
    await callJson(`/api/chat/sessions/${enc(sessionId)}`, {
      method: 'PATCH',
      ...jsonBody({ model }),
    }),
  );
}

/**
 * Sends a message and reads the streamed answer, calling onEvent with each event object as it
 * arrives. With files the message goes as a multipart form (`content` and one `files` field
 * per file, under its name).
 */
export function sendMessage(
  sessionId: string,
  content: string,
  files: File[],
  onEvent: (event: unknown) => void,
  options: StreamOptions,
): Promise<void> {
  const path = `/api/chat/sessions/${enc(sessionId)}/messages`;
  if (files.length === 0) return postStream(path, { content }, onEvent, options);
  const form = new FormData();
  form.append('content', content);
  for (const file of files) form.append('files', file, file.name);
  return postStreamForm(path, form, onEvent, options);
}
