// The settings endpoints of the assistant server, checked at the boundary: an answer of the
// wrong shape is refused with a text for the user instead of drawing a half-filled page.
import { callJson } from '../../api/client';
import { fetchRaw } from '../../api/fetchRaw';

export type Settings = Record<string, unknown>;

export interface Account {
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

export interface AccountBody {
  imap_host: string;
  imap_port: number;
  imap_use_ssl: boolean;
  smtp_host: string;
  smtp_port: number;
  smtp_mode: 'starttls' | 'ssl';
  username: string;
  sender_name: string;
  password: string | null;
  smtp_username: string | null;
  smtp_password: string | null;
  sync_folders: string[];
  backfill_window_days: number | null;
}

export interface ConnectionTest {
  imap: { ok: boolean; error: string | null; folders: string[] };
  smtp: { ok: boolean; error: string | null };
}

const SHAPE = 'Сервер прислал настройки в неожиданном виде';

type Row = Record<string, unknown>;

export const isRow = (value: unknown): value is Row =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

export const textOf = (value: unknown, fallback = ''): string =>
  typeof value === 'string' ? value : fallback;
const num = (value: unknown, fallback: number): number =>
  typeof value === 'number' && Number.isFinite(value) ? value : fallback;
export const textsOf = (value: unknown): string[] =>
  Array.isArray(value) ? value.filter((item): item is string => typeof item === 'string') : [];

function parseSettings(value: unknown): Settings {
  if (!isRow(value)) throw new Error(SHAPE);
  return value;
}

export function parseAccount(value: unknown): Account | null {
  if (value === null || value === undefined) return null;
  if (!isRow(value)) throw new Error(SHAPE);
  return {
    imap_host: textOf(value.imap_host),
    imap_port: num(value.imap_port, 993),
    imap_use_ssl: value.imap_use_ssl !== false,
    smtp_host: textOf(value.smtp_host),
    smtp_port: num(value.smtp_port, 587),
    smtp_mode: value.smtp_mode === 'ssl' ? 'ssl' : 'starttls',
    username: textOf(value.username),
    sender_name: typeof value.sender_name === 'string' ? value.sender_name : null,
    smtp_username: typeof value.smtp_username === 'string' ? value.smtp_username : null,
    sync_folders: textsOf(value.sync_folders),
    backfill_window_days:
      typeof value.backfill_window_days === 'number' ? value.backfill_window_days : null,
    has_password: value.has_password === true,
    has_smtp_password: value.has_smtp_password === true,
  };
}

export const putJson = <T>(path: string, body: unknown) =>
  callJson<T>(path, { method: 'PUT', body: JSON.stringify(body) });
export const postJson = <T>(path: string, body?: unknown) =>
  callJson<T>(path, {
    method: 'POST',
    body: body === undefined ? undefined : JSON.stringify(body),
  });

export async function loadSettings(): Promise<{ settings: Settings; account: Account | null }> {
  const answer = await callJson<unknown>('/api/settings', { cache: 'no-store' });
  if (!isRow(answer)) throw new Error(SHAPE);
  return { settings: parseSettings(answer.settings), account: parseAccount(answer.account) };
}

export async function saveSettings(changes: Settings): Promise<Settings> {
  const answer = await putJson<unknown>('/api/settings', changes);
  if (!isRow(answer)) throw new Error(SHAPE);
  return parseSettings(answer.settings);
}

export async function loadModels(): Promise<string[]> {
  const answer = await callJson<unknown>('/api/models', { cache: 'no-store' });
  if (!Array.isArray(answer)) throw new Error('Сервер прислал список моделей в неожиданном виде');
  return answer.flatMap((item) =>
    isRow(item) && typeof item.name === 'string' ? [item.name] : [],
  );
}

export async function saveAccount(body: AccountBody): Promise<Account | null> {
  return parseAccount(await putJson<unknown>('/api/settings/account', body));
}

export async function testAccount(): Promise<ConnectionTest> {
  const answer = await postJson<unknown>('/api/settings/account/test');
  const side = (value: unknown) => (isRow(value) ? value : {});
  const imap = side(isRow(answer) ? answer.imap : null);
  const smtp = side(isRow(answer) ? answer.smtp : null);
  return {
    imap: {
      ok: imap.ok === true,
      error: textOf(imap.error) || null,
      folders: textsOf(imap.folders),
    },
    smtp: { ok: smtp.ok === true, error: textOf(smtp.error) || null },
  };
}

/** The signature's logo as a data URL, or null when the server has none. */
export async function loadSignatureLogo(): Promise<string | null> {
  const response = await fetchRaw('/api/settings/signature-logo');
  if (!response.ok) return null;
  const blob = await response.blob();
  return new Promise((resolve) => {
    const reader = new FileReader();
    reader.onload = () => resolve(typeof reader.result === 'string' ? reader.result : null);
    reader.onerror = () => resolve(null);
    reader.readAsDataURL(blob);
  });
}
