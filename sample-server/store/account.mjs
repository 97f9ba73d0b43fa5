// The mail account the server reads and sends with, and a connection test
// that behaves like one: hosts under the reserved ".invalid" domain cannot be
// resolved, and nothing connects without a stored password.
import { HttpError } from '../lib/http.mjs';
import { choice, flag, integer, text } from '../lib/validate.mjs';

const invalid = (detail) => new HttpError(422, detail);
const HOST = /^[a-z0-9]([a-z0-9-]*[a-z0-9])?(\.[a-z0-9]([a-z0-9-]*[a-z0-9])?)*$/i;

// The folders every demo mailbox has besides those being synced.
const SERVER_FOLDERS = ['INBOX', 'Sent', 'Drafts', 'Рассылки', 'Spam', 'Trash', 'Архив'];

export function defaultAccount() {
  return {
    imap_host: 'imap.gimn12-zar.ru',
    imap_port: 993,
    imap_use_ssl: true,
    smtp_host: 'smtp.gimn12-zar.ru',
    smtp_port: 587,
    smtp_mode: 'starttls',
    username: 'e.morozova@gimn12-zar.ru',
    sender_name: 'Елена Морозова',
    smtp_username: null,
    sync_folders: ['INBOX', 'Sent', 'Рассылки', 'Spam'],
    backfill_window_days: 365,
    has_password: true,
    has_smtp_password: false,
  };
}

function host(body, key) {
  const value = text(body, key, { required: true, max: 253 }).trim();
  if (!HOST.test(value)) throw invalid(`Неверное имя сервера в поле «${key}»`);
  return value.toLowerCase();
}

function secret(body, key) {
  const value = text(body, key, { max: 1000 });
  return value === null || value === '' ? null : value;
}

function folders(body) {
  const value = body.sync_folders;
  if (!Array.isArray(value) || value.some((f) => typeof f !== 'string'))
    throw invalid('Поле «sync_folders» должно быть списком папок');
  const list = [...new Set(value.map((f) => f.trim()).filter(Boolean))];
  if (list.length === 0) throw invalid('Нужна хотя бы одна папка для синхронизации');
  if (list.some((f) => f.length > 200)) throw invalid('Слишком длинное имя папки');
  return list;
}

// Checks the account form and returns the stored record (and the passwords
// it carries, kept apart so that no answer ever includes them).
export function readAccount(body, current) {
  const username = text(body, 'username', { required: true, max: 320 }).trim();
  const senderName = (text(body, 'sender_name', { max: 1000 }) ?? '').trim();
  if (senderName.length > 120) throw invalid('Имя отправителя длиннее 120 символов');
  if (/[<>]/.test(senderName)) throw invalid('В имени отправителя не может быть «<» и «>»');
  const password = secret(body, 'password');
  if (!password && !current?.has_password) throw invalid('Нужен пароль от почтового ящика');
  const smtpPassword = secret(body, 'smtp_password');
  const smtpUser = (text(body, 'smtp_username', { max: 320 }) ?? '').trim();
  const days = body.backfill_window_days;
  const account = {
    imap_host: host(body, 'imap_host'),
    imap_port: integer(body, 'imap_port', { min: 1, max: 65535 }),
    imap_use_ssl: flag(body, 'imap_use_ssl', true),
    smtp_host: host(body, 'smtp_host'),
    smtp_port: integer(body, 'smtp_port', { min: 1, max: 65535 }),
    smtp_mode: choice(body, 'smtp_mode', ['starttls', 'ssl']),
    username,
    sender_name: senderName || null,
    smtp_username: smtpUser || null,
    sync_folders: folders(body),
    backfill_window_days:
      days === null || days === undefined
        ? null
        : integer(body, 'backfill_window_days', { min: 1, max: 36_500 }),
    has_password: Boolean(password) || Boolean(current?.has_password),
    has_smtp_password: Boolean(smtpPassword) || Boolean(current?.has_smtp_password),
  };
  return account;
}

function reach(hostName, port, password, login) {
  if (hostName.endsWith('.invalid'))
    return `Не удалось подключиться к ${hostName}:${port}: сервер не найден`;
  if (!password) return `${login}: пароль не сохранён`;
  return null;
}

export function testAccount(account) {
  if (!account) throw invalid('Почтовый аккаунт не настроен');
  const imapError = reach(
    account.imap_host,
    account.imap_port,
    account.has_password,
    account.username,
  );
  const smtpError = reach(
    account.smtp_host,
    account.smtp_port,
    account.has_password || account.has_smtp_password,
    account.smtp_username ?? account.username,
  );
  return {
    imap: imapError
      ? { ok: false, error: imapError, folders: [] }
      : { ok: true, error: null, folders: SERVER_FOLDERS },
    smtp: smtpError ? { ok: false, error: smtpError } : { ok: true, error: null },
  };
}
