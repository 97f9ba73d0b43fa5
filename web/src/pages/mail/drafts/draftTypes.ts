// Records of the local draft store. Text fields hold exactly what the user typed.

export type DraftKind = 'compose' | 'reply' | 'forward';

export type ReplyMode = 'manual' | 'ai' | 'ai_case' | 'ai_instruction';

export interface FileDescriptor {
  id: string;
  name: string;
  size: number;
  type: string;
  lastModified: number;
}

/** What a composer edits; the store adds the bookkeeping fields. */
export interface DraftContent {
  kind: DraftKind;
  emailId?: string;
  sourceSubject?: string;
  body: string;
  bodyHtml: string | null;
  to: string[];
  cc: string[];
  toInput: string;
  ccInput: string;
  subject: string;
  showCc?: boolean;
  mode?: ReplyMode | null;
  generated?: string | null;
  instruction?: string;
  instructionOpen?: boolean;
  meta?: Record<string, unknown> | null;
  remember?: boolean;
  toAll?: boolean;
  customRecipients?: boolean;
  withFiles?: boolean;
}

export interface DraftRecord extends DraftContent {
  key: string;
  scope: string;
  id: string;
  updatedAt: number;
  textVersion: number;
  files: FileDescriptor[];
  deleted?: boolean;
}

export interface StoredFile extends FileDescriptor {
  blob: Blob;
}

export interface FilesRow {
  key: string;
  files: StoredFile[];
}

export function emptyContent(kind: DraftKind): DraftContent {
  return { kind, body: '', bodyHtml: null, to: [], cc: [], toInput: '', ccInput: '', subject: '' };
}

export function draftKey(scope: string, id: string): string {
  return `${scope}:${id}`;
}

const blank = (text: string | undefined | null): boolean => !text || text.trim() === '';

/** Whether a draft is worth keeping and listing. Half-typed or chosen recipients do not
 * count for replies: the dock fills them in by itself. */
export function hasContent(draft: DraftContent, fileCount = 0): boolean {
  if (!blank(draft.body) || !blank(draft.subject) || !blank(draft.instruction)) return true;
  if (draft.kind !== 'reply') {
    if (draft.to.length > 0 || draft.cc.length > 0) return true;
    if (!blank(draft.toInput) || !blank(draft.ccInput)) return true;
  }
  if (draft.mode?.startsWith('ai')) return true;
  return fileCount > 0;
}
