// The CalDAV connection the server reads the calendar from. Whatever else the server sends
// with it is kept and sent back unchanged.
import { callJson } from '../../api/client';
import { isRow, postJson, putJson, textOf } from './settingsApi';

export interface CalendarConnection {
  url: string;
  username: string;
  path: string;
  has_password: boolean;
  [other: string]: unknown;
}

export interface CalendarTest {
  ok: boolean;
  error: string | null;
  calendars: { path: string; name: string }[];
}

export interface Preset {
  id: string;
  name: string;
  url: string;
  hint: string;
}

export const PRESETS: readonly Preset[] = [
  {
    id: 'yandex',
    name: 'Яндекс',
    url: 'https://caldav.yandex.ru',
    hint: 'Яндекс ID → Безопасность → Пароли приложений',
  },
  {
    id: 'icloud',
    name: 'iCloud',
    url: 'https://caldav.icloud.com',
    hint: 'account.apple.com → Вход и безопасность → Пароли приложений',
  },
  {
    id: 'fastmail',
    name: 'Fastmail',
    url: 'https://caldav.fastmail.com/dav',
    hint: 'Settings → Privacy & Security → App passwords',
  },
];

const bare = (url: string) => url.trim().replace(/\/+$/, '');

/** The preset whose address equals the entered one without trailing slashes. */
export function presetFor(url: string): Preset | null {
  return PRESETS.find((preset) => bare(preset.url) === bare(url)) ?? null;
}

function parseConnection(value: unknown): CalendarConnection {
  if (!isRow(value)) throw new Error('Сервер прислал подключение календаря в неожиданном виде');
  return {
    ...value,
    url: textOf(value.url),
    username: textOf(value.username),
    path: textOf(value.path),
    has_password: value.has_password === true,
  };
}

export async function loadCalendar(): Promise<CalendarConnection> {
  return parseConnection(await callJson<unknown>('/api/calendar', { cache: 'no-store' }));
}

export async function saveCalendar(
  connection: CalendarConnection,
  password: string | null,
): Promise<CalendarConnection> {
  return parseConnection(await putJson<unknown>('/api/calendar', { ...connection, password }));
}

export async function testCalendar(): Promise<CalendarTest> {
  const answer = await postJson<unknown>('/api/calendar/test');
  const row = isRow(answer) ? answer : {};
  const calendars = Array.isArray(row.calendars)
    ? row.calendars.flatMap((item) =>
        isRow(item) && typeof item.path === 'string'
          ? [{ path: item.path, name: textOf(item.name) || item.path }]
          : [],
      )
    : [];
  return { ok: row.ok === true, error: textOf(row.error) || null, calendars };
}
