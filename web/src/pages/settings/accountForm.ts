// The mail account form: where it starts, how the encryption choice moves the SMTP port, and
// what is sent when it is saved.
import type { AccountForm as AccountBody, MailAccount as Account } from '@/api/resources/settings';

export interface AccountForm {
  imap_host: string;
  imap_port: string;
  imap_use_ssl: boolean;
  smtp_host: string;
  smtp_port: string;
  smtp_mode: 'starttls' | 'ssl';
  username: string;
  sender_name: string;
  password: string;
  smtp_username: string;
  smtp_password: string;
  sync_folders: string;
  backfill_window_days: string;
}

export const SENDER_NAME_PATTERN = '[^<>]*';
export const SENDER_NAME_MAX = 120;

export function accountForm(account: Account | null): AccountForm {
  const defaults: AccountForm = {
    imap_host: '',
    imap_port: '993',
    imap_use_ssl: true,
    smtp_host: '',
    smtp_port: '587',
    smtp_mode: 'starttls',
    username: '',
    sender_name: '',
    password: '',
    smtp_username: '',
    smtp_password: '',
    sync_folders: 'INBOX',
    backfill_window_days: '',
  };
  if (!account) return defaults;
  return {
    ...defaults,
    imap_host: account.imap_host,
    imap_port: String(account.imap_port),
    imap_use_ssl: account.imap_use_ssl,
    smtp_host: account.smtp_host,
    smtp_port: String(account.smtp_port),
    smtp_mode: account.smtp_mode,
    username: account.username,
    sender_name: account.sender_name ?? '',
    smtp_username: account.smtp_username ?? '',
    sync_folders: account.sync_folders.join(', '),
    backfill_window_days:
      account.backfill_window_days === null ? '' : String(account.backfill_window_days),
  };
}

/** The standard ports follow the encryption; a port of the user's own stays. */
export function withSmtpMode(form: AccountForm, mode: 'starttls' | 'ssl'): AccountForm {
  let port = form.smtp_port;
  if (mode === 'ssl' && port.trim() === '587') port = '465';
  if (mode === 'starttls' && port.trim() === '465') port = '587';
  return { ...form, smtp_mode: mode, smtp_port: port };
}

export const folderList = (text: string) =>
  text
    .split(',')
    .map((part) => part.trim())
    .filter(Boolean);

/** "От кого": the trimmed name and the login in angle brackets, or the login alone. */
export function senderLine(form: AccountForm): string {
  const name = form.sender_name.trim();
  return name ? `${name} <${form.username}>` : form.username;
}

const orNull = (text: string) => (text === '' ? null : text);

export function accountBody(form: AccountForm): AccountBody {
  const depth = form.backfill_window_days.trim();
  return {
    imap_host: form.imap_host.trim(),
    imap_port: Number(form.imap_port),
    imap_use_ssl: form.imap_use_ssl,
    smtp_host: form.smtp_host.trim(),
    smtp_port: Number(form.smtp_port),
    smtp_mode: form.smtp_mode,
    username: form.username.trim(),
    sender_name: form.sender_name.trim(),
    password: orNull(form.password),
    smtp_username: orNull(form.smtp_username.trim()),
    smtp_password: orNull(form.smtp_password),
    sync_folders: folderList(form.sync_folders),
    backfill_window_days: depth === '' ? null : Number(depth),
  };
}

/** A folder badge appends its folder to the field unless it is already listed. */
export function withFolder(form: AccountForm, folder: string): AccountForm {
  const list = folderList(form.sync_folders);
  if (list.includes(folder)) return form;
  return { ...form, sync_folders: [...list, folder].join(', ') };
}
