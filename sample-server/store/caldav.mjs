// The CalDAV connection: what the page edits, and a test that behaves like
// one against what is stored (hosts under ".invalid" cannot be resolved).
import { HttpError } from '../lib/http.mjs';
import { text } from '../lib/validate.mjs';

const CALENDARS = [
  { path: '/calendars/e.morozova/work/', name: 'Работа' },
  { path: '/calendars/e.morozova/school/', name: 'Гимназия — общий' },
  { path: '/calendars/e.morozova/family/', name: 'Семья' },
];

export function defaultConnection() {
  return {
    url: 'https://caldav.yandex.ru',
    username: 'e.morozova@gimn12-zar.ru',
    path: '/calendars/e.morozova/work/',
    has_password: true,
    timezone: 'Europe/Moscow',
  };
}

// The page sends the connection back with whatever else the server gave;
// fields it does not know are kept as sent.
export function saveConnection(stored, body) {
  const url = text(body, 'url', { required: true, max: 2000 }).trim();
  let parsed;
  try {
    parsed = new URL(url);
  } catch {
    throw new HttpError(422, 'Адрес календаря должен быть ссылкой http:// или https://');
  }
  if (!['http:', 'https:'].includes(parsed.protocol))
    throw new HttpError(422, 'Адрес календаря должен быть ссылкой http:// или https://');
  const username = (text(body, 'username', { max: 320 }) ?? '').trim();
  const password = text(body, 'password', { max: 1000 });
  const path = (text(body, 'path', { max: 2000 }) ?? '').trim();
  const { password: _drop, has_password: _kept, ...rest } = body;
  return {
    ...rest,
    url: url.replace(/\/+$/, ''),
    username,
    path,
    has_password: password ? true : Boolean(stored.has_password),
  };
}

export function testConnection(stored) {
  const host = (() => {
    try {
      return new URL(stored.url).hostname;
    } catch {
      return '';
    }
  })();
  if (!host) return { ok: false, error: 'Адрес календаря не задан', calendars: [] };
  if (host.endsWith('.invalid'))
    return {
      ok: false,
      error: `Не удалось подключиться к ${host}: сервер не найден`,
      calendars: [],
    };
  if (!stored.has_password)
    return { ok: false, error: 'Пароль приложения не сохранён', calendars: [] };
  if (!stored.username) return { ok: false, error: 'Не задан логин', calendars: [] };
  return { ok: true, error: null, calendars: CALENDARS };
}
