// The CalDAV services offered by name, with where each issues app passwords.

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
