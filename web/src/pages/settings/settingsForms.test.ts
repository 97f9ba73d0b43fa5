import { describe, expect, test } from 'vitest';
import type { CatalogModel } from '@/api/resources/settings';
import { accountBody, accountForm, senderLine, withFolder, withSmtpMode } from './accountForm';
import { priceText, searchCatalog } from './externalModels';
import { modelOptions } from './ModelsCard';
import { addressList } from './SharedMailboxesCard';

const same = (text: string) => text;

describe('price line', () => {
  const price = (p: number | null, c: number | null, currency = 'RUB') => ({
    prompt_per_million: p,
    completion_per_million: c,
    currency,
  });
  test.each([
    [null, 'цена не указана'],
    [price(null, null), 'цена не указана'],
    [price(180, 720), '₽180 вход · ₽720 ответ / 1 млн'],
    [price(1200, 1350.5), '₽1 200 вход · ₽1 351 ответ / 1 млн'],
    [price(0, 2.456, 'USD'), '$0 вход · $2,46 ответ / 1 млн'],
    [price(0.0005, 0.00012, 'USD'), '$0,0005 вход · $0,0001 ответ / 1 млн'],
    [price(3, null, 'EUR'), 'EUR 3 вход · — ответ / 1 млн'],
  ])('%j', (pricing, expected) => {
    // Russian groups thousands with a no-break space.
    expect(priceText(pricing, same).replace(/\u00a0/g, ' ')).toBe(expected);
  });
});

describe('catalog search', () => {
  const catalog: CatalogModel[] = Array.from({ length: 40 }, (_, i) => ({
    model_id: `vendor/model-${i}`,
    display_name: `Model ${i}`,
    purpose: i === 7 ? 'Длинные ПИСЬМА' : 'чат',
    pricing: null,
  }));
  test('ten without a query, thirty with one, never a chosen model', () => {
    expect(searchCatalog(catalog, [], '')).toHaveLength(10);
    expect(searchCatalog(catalog, [], '  model ')).toHaveLength(30);
    expect(searchCatalog(catalog, ['vendor/model-0'], '')[0].model_id).toBe('vendor/model-1');
  });
  test('matches the name, id and purpose without regard to case', () => {
    expect(searchCatalog(catalog, [], 'письма').map((m) => m.model_id)).toEqual(['vendor/model-7']);
    expect(searchCatalog(catalog, [], 'VENDOR/MODEL-39')).toHaveLength(1);
    expect(searchCatalog(catalog, [], 'nothing like it')).toEqual([]);
  });
});

describe('mail account form', () => {
  const loaded = {
    imap_host: 'imap.x.ru',
    imap_port: 993,
    imap_use_ssl: true,
    smtp_host: 'smtp.x.ru',
    smtp_port: 2525,
    smtp_mode: 'starttls' as const,
    username: 'me@x.ru',
    sender_name: null,
    smtp_username: null,
    sync_folders: ['INBOX', 'Sent'],
    backfill_window_days: null,
    has_password: true,
    has_smtp_password: false,
  };

  test('starts from the defaults, or from the loaded account with empty passwords', () => {
    expect(accountForm(null)).toMatchObject({
      imap_port: '993',
      imap_use_ssl: true,
      smtp_port: '587',
      smtp_mode: 'starttls',
      sync_folders: 'INBOX',
      username: '',
    });
    expect(accountForm(loaded)).toMatchObject({
      sender_name: '',
      smtp_username: '',
      sync_folders: 'INBOX, Sent',
      backfill_window_days: '',
      password: '',
    });
  });

  test.each([
    ['587', 'ssl', '465'],
    ['465', 'starttls', '587'],
    ['2525', 'ssl', '2525'],
    ['2525', 'starttls', '2525'],
    ['587', 'starttls', '587'],
  ] as const)('port %s with %s becomes %s', (port, mode, expected) => {
    expect(withSmtpMode({ ...accountForm(null), smtp_port: port }, mode).smtp_port).toBe(expected);
  });

  test('empty optional fields are sent as null, folders as a list, depth as a number', () => {
    const form = { ...accountForm(loaded), sync_folders: ' INBOX, ,Архив ,', sender_name: ' Я ' };
    expect(accountBody(form)).toMatchObject({
      password: null,
      smtp_username: null,
      smtp_password: null,
      sync_folders: ['INBOX', 'Архив'],
      backfill_window_days: null,
      sender_name: 'Я',
      smtp_port: 2525,
    });
    expect(accountBody({ ...form, backfill_window_days: '30' }).backfill_window_days).toBe(30);
    expect(senderLine(form)).toBe('Я <me@x.ru>');
    expect(senderLine({ ...form, sender_name: '  ' })).toBe('me@x.ru');
    expect(withFolder(form, 'Архив').sync_folders).toBe(form.sync_folders);
    expect(withFolder(form, 'Spam').sync_folders).toBe('INBOX, Архив, Spam');
  });
});

test('a saved model the list lacks is offered first; shared mailboxes drop empties', () => {
  expect(modelOptions(['a', 'b'], 'old')).toEqual(['old', 'a', 'b']);
  expect(modelOptions(['a', 'b'], 'b')).toEqual(['a', 'b']);
  expect(modelOptions(['a'], 42)).toEqual(['a']);
  expect(addressList('a@x.ru, ,b@y.ru,')).toEqual(['a@x.ru', 'b@y.ru']);
});
