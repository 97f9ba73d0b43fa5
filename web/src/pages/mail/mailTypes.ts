// Shapes of the mail answers the page reads.

export type Direction = 'inbound' | 'sent';

export interface MailItem {
  id: string;
  subject: string | null;
  preview: string | null;
  from_name: string | null;
  from_addr: string | null;
  to_addrs: string[] | null;
  direction: Direction;
  kind: string | null;
  flags: string[] | null;
  received_at: string | null;
  sent_at: string | null;
  answered?: boolean;
  thread_unread?: boolean | null;
  thread_size?: number | null;
  thread_participants?: string[] | null;
  unread?: boolean;
}

export interface AttachmentMeta {
  position?: number;
  filename: string | null;
  size: number | null;
  content_type: string | null;
}

export interface AttachmentSummaryItem {
  position?: number;
  filename?: string | null;
  status?: string | null;
  partial?: boolean;
  error?: string | null;
  email_id?: string | null;
}

export interface Letter extends MailItem {
  cc_addrs: string[] | null;
  body_text: string | null;
  body_html: string | null;
  quote_offset: number | null;
  summary: string | null;
  summary_attachments?: AttachmentSummaryItem[] | null;
  attachment_meta: AttachmentMeta[] | null;
  reply_all?: { to: string[]; cc: string[] } | null;
  is_case_source?: boolean;
  deleted?: boolean;
  triage?: Triage | null;
  metadata?: Record<string, unknown> | null;
}

export interface ThreadItem {
  id: string;
  direction: Direction;
  from_name: string | null;
  from_addr: string | null;
  to_addrs: string[] | null;
  cc_addrs: string[] | null;
  preview: string | null;
  attachments: number;
  sent_at: string | null;
  unread: boolean;
  current: boolean;
  deleted: boolean;
}

export interface AttachmentState {
  position: number;
  status: 'ok' | 'empty' | 'unsupported' | 'error' | 'pending' | string;
  error?: string | null;
  filename?: string | null;
}

export interface Triage {
  action?: string | null;
  category?: string | null;
  summary?: string | null;
  deadline?: string | null;
  checks?: string | string[] | null;
  recipients?: string | string[] | null;
  decision?: string | null;
  warning?: string | null;
}

export const isSent = (item: { direction: Direction }): boolean => item.direction === 'sent';
