// The user's preferences kept on the server: application settings, the mail account, the rules
// learned from draft edits and the external chat-model providers.
import { callJson } from '../client';
import { enc, sendJson } from './send';
import {
  count,
  identifier,
  isRow,
  list,
  records,
  requiredId,
  requiredText,
  row,
  text,
  texts,
} from './shape';

/** Settings by key ("mail.signature_html", "ui.nav_order", "ollama.chat_model", …). */
export type AppSettings = Record<string, unknown>;

export interface MailAccount {
  imap_host: string;
  imap_port: number;
  imap_use_ssl: boolean;
  smtp_host: string;
  smtp_port: number;
  smtp_mode: 'starttls' | 'ssl';
  username: string;
  sender_name: string | null;
  smtp_username: string | null;
  sync_folders: string[];
  backfill_window_days: number | null;
  has_password: boolean;
  has_smtp_password: boolean;
}

export interface SettingsAnswer {
  settings: AppSettings;
  account: MailAccount | null;
}

export function parseAccount(value: unknown): MailAccount {
  const item = row(value);
  return {
    imap_host: text(item.imap_host) ?? '',
    imap_port: count(item.imap_port) ?? 993,
    imap_use_ssl: item.imap_use_ssl !== false,
    smtp_host: text(item.smtp_host) ?? '',
    smtp_port: count(item.smtp_port) ?? 587,
    smtp_mode: item.smtp_mode === 'ssl' ? 'ssl' : 'starttls',
    username: text(item.username) ?? '',
    sender_name: text(item.sender_name),
    smtp_username: text(item.smtp_username),
    sync_folders: texts(item.sync_folders),
    backfill_window_days: count(item.backfill_window_days),
    has_password: item.has_password === true,
    has_smtp_password: item.has_smtp_password === true,
  };
}

function settingsOf(value: unknown): AppSettings {
  return isRow(value) ? value : {};
}

export async function fetchSettings(signal?: AbortSignal): Promise<SettingsAnswer> {
  const answer = row(await callJson<unknown>('/api/settings', { signal }));
  const account = answer.account;
  return {
    settings: settingsOf(answer.settings),
    account: account === null || account === undefined ? null : parseAccount(account),
  };
}

/** The keys of `working` whose value differs from `saved` (compared as JSON text). */
export function changedSettings(working: AppSettings, saved: AppSettings): AppSettings {
  return Object.fromEntries(
    Object.entries(working).filter(([key, value]) => {
      return JSON.stringify(value) !== JSON.stringify(saved[key]);
    }),
  );
}

/** Saves the given keys; answers every setting as the server now holds them. */
export async function saveSettings(changed: AppSettings): Promise<AppSettings> {
  return settingsOf(row(await sendJson('PUT', '/api/settings', changed)).settings);
}

/** The account form as sent: null keeps a stored password or clears an optional field. */
export interface AccountForm {
  imap_host: string;
  imap_port: number;
  imap_use_ssl: boolean;
  smtp_host: string;
  smtp_port: number;
  smtp_mode: 'starttls' | 'ssl';
  username: string;
  password: string | null;
  sender_name: string;
  smtp_username: string | null;
  smtp_password: string | null;
  sync_folders: string[];
  backfill_window_days: number | null;
}

export async function saveAccount(form: AccountForm): Promise<MailAccount> {
  return parseAccount(await sendJson('PUT', '/api/settings/account', form));
}

export interface ConnectionCheck {
  ok: boolean;
  error: string;
}

export interface AccountTest {
  imap: ConnectionCheck & { folders: string[] };
  smtp: ConnectionCheck;
}

function check(value: unknown): ConnectionCheck {
  const item = isRow(value) ? value : {};
  return { ok: item.ok === true, error: text(item.error) ?? '' };
}

/** Tests the stored account against its IMAP and SMTP servers. */
export async function testAccount(): Promise<AccountTest> {
  const answer = row(await sendJson('POST', '/api/settings/account/test'));
  const imap = isRow(answer.imap) ? answer.imap : {};
  return { imap: { ...check(imap), folders: texts(imap.folders) }, smtp: check(answer.smtp) };
}

export const SIGNATURE_LOGO_PATH = '/api/settings/signature-logo';

export interface Lesson {
  id: string | number;
  rule: string;
  active: boolean;
  context: string | null;
  created_at: string | null;
}

export function parseLesson(value: unknown): Lesson {
  const item = row(value);
  return {
    id: requiredId(item.id),
    rule: requiredText(item.rule),
    active: item.active === true,
    context: text(item.context),
    created_at: text(item.created_at),
  };
}

/** The learned rules; an answer that is not a list counts as none. */
export async function fetchLessons(): Promise<Lesson[]> {
  const answer = await callJson<unknown>('/api/lessons');
  return Array.isArray(answer) ? records(answer, parseLesson) : [];
}

export const addLesson = (rule: string) => sendJson('POST', '/api/lessons', { rule });

export const setLessonActive = (id: Lesson['id'], active: boolean) =>
  sendJson('POST', `/api/lessons/${enc(String(id))}/active`, { active });

export const deleteLesson = (id: Lesson['id']) =>
  sendJson('DELETE', `/api/lessons/${enc(String(id))}`);

export type ProviderName = 'openrouter' | 'polza';

export interface Provider {
  provider: ProviderName;
  title: string;
  has_key: boolean;
  /** Ids of the models chosen for the chat. */
  models: string[];
}

export interface Price {
  prompt_per_million: number | null;
  completion_per_million: number | null;
  currency: string;
}

export interface CatalogModel {
  model_id: string;
  display_name: string;
  purpose: string;
  pricing: Price | null;
}

function providers(value: unknown): Provider[] {
  return list(row(value).providers).flatMap((item) => {
    if (!isRow(item) || (item.provider !== 'openrouter' && item.provider !== 'polza')) return [];
    return [
      {
        provider: item.provider,
        title: text(item.title) ?? item.provider,
        has_key: item.has_key === true,
        models: texts(item.models),
      },
    ];
  });
}

function price(value: unknown): Price | null {
  if (!isRow(value)) return null;
  return {
    prompt_per_million: count(value.prompt_per_million),
    completion_per_million: count(value.completion_per_million),
    currency: text(value.currency) ?? '',
  };
}

export async function fetchProviders(): Promise<Provider[]> {
  return providers(await callJson<unknown>('/api/settings/ai-providers'));
}

export async function fetchProviderCatalog(provider: ProviderName): Promise<CatalogModel[]> {
  const answer = row(await callJson<unknown>(`/api/settings/ai-providers/${enc(provider)}/models`));
  return list(answer.models).flatMap((item) => {
    const id = isRow(item) ? identifier(item.model_id) : null;
    if (!isRow(item) || id === null) return [];
    return [
      {
        model_id: String(id),
        display_name: text(item.display_name) || String(id),
        purpose: text(item.purpose) ?? '',
        pricing: price(item.pricing),
      },
    ];
  });
}

/** Saves a provider's key and models; an absent key keeps the stored one, "" deletes it. */
export async function saveProvider(change: {
  provider: ProviderName;
  api_key?: string;
  models: string[];
}): Promise<Provider[]> {
  return providers(await sendJson('PUT', '/api/settings/ai-providers', change));
}
