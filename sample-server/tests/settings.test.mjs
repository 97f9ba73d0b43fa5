import assert from 'node:assert/strict';
import { beforeEach, describe, test } from 'node:test';
import { useServer } from './helpers.mjs';

const server = useServer();

beforeEach(() => server.ok('/api/_test/reset', { method: 'POST' }));

const put = (path, body) => server.api(path, { method: 'PUT', body });
const post = (path, body) => server.api(path, { method: 'POST', body });

describe('settings', () => {
  test('unknown keys are kept as sent; a refused value changes nothing', async () => {
    const saved = await server.ok('/api/settings', {
      method: 'PUT',
      body: { 'ui.theme_accent': { hue: 210 }, 'rag.sent_boost': 2.5 },
    });
    assert.deepEqual(saved.settings['ui.theme_accent'], { hue: 210 });
    assert.equal(saved.settings['rag.sent_boost'], 2.5);
    for (const [key, value] of [
      ['sync.interval_seconds', 29],
      ['rag.sent_boost', 5.1],
      ['style.sample_size', 5001],
      ['rag.candidates', 4],
      ['rag.top_k', 31],
      ['style.rebuild_every_sent', -1],
      ['sync.enabled', 'yes'],
      ['ollama.embed_model', ''],
    ]) {
      const bad = await put('/api/settings', { 'draft.proofread': false, [key]: value });
      assert.equal(bad.status, 422, key);
      assert.match(bad.body.detail, new RegExp(key.replace('.', '\\.')));
    }
    assert.equal((await server.ok('/api/settings')).settings['draft.proofread'], true);
    assert.equal((await put('/api/settings', ['rag.top_k'])).status, 422);
  });

  test('a fault armed by the test endpoint answers the next call once', async () => {
    await server.ok('/api/_test/faults', {
      method: 'POST',
      body: { method: 'PUT', path: '/api/settings', status: 503, detail: 'База занята', times: 1 },
    });
    const failed = await put('/api/settings', {});
    assert.deepEqual([failed.status, failed.body], [503, { detail: 'База занята' }]);
    assert.equal((await put('/api/settings', {})).status, 200);
    const refused = await post('/api/_test/faults', { method: 'GET', path: '/api/_test/sent' });
    assert.equal(refused.status, 422);
  });
});

describe('mail account', () => {
  const form = {
    imap_host: 'imap.example.org',
    imap_port: 993,
    imap_use_ssl: true,
    smtp_host: 'smtp.example.org',
    smtp_port: 2525,
    smtp_mode: 'starttls',
    username: 'owner@example.org',
    sender_name: '  Ольга Петрова ',
    password: null,
    smtp_username: null,
    smtp_password: null,
    sync_folders: ['INBOX', ' Sent ', '', 'INBOX'],
    backfill_window_days: null,
  };

  test('a saved form keeps the stored password and never answers one', async () => {
    const account = await server.ok('/api/settings/account', { method: 'PUT', body: form });
    assert.equal(account.sender_name, 'Ольга Петрова');
    assert.deepEqual(account.sync_folders, ['INBOX', 'Sent']);
    assert.equal(account.has_password, true);
    assert.equal(account.backfill_window_days, null);
    const withSmtp = await server.ok('/api/settings/account', {
      method: 'PUT',
      body: { ...form, smtp_password: 'secret', backfill_window_days: 30 },
    });
    assert.equal(withSmtp.has_smtp_password, true);
    assert.ok(!JSON.stringify(await server.ok('/api/settings')).includes('secret'));
  });

  test('refuses what the form limits refuse', async () => {
    for (const [change, pattern] of [
      [{ username: ' ' }, /username/],
      [{ imap_host: 'imap example' }, /imap_host/],
      [{ imap_port: 0 }, /imap_port/],
      [{ smtp_port: 70000 }, /smtp_port/],
      [{ smtp_mode: 'tls' }, /smtp_mode/],
      [{ sender_name: 'a'.repeat(121) }, /120/],
      [{ sender_name: 'Ольга <boss>' }, /«<»/],
      [{ sync_folders: [] }, /папк/],
      [{ backfill_window_days: 0 }, /backfill_window_days/],
    ]) {
      const bad = await put('/api/settings/account', { ...form, ...change });
      assert.equal(bad.status, 422, JSON.stringify(change));
      assert.match(bad.body.detail, pattern);
    }
  });

  test('a new account needs a password; the test reaches what resolves', async () => {
    server.state.account = null;
    assert.match((await post('/api/settings/account/test')).body.detail, /не настроен/);
    assert.match((await put('/api/settings/account', form)).body.detail, /пароль/);
    await server.ok('/api/settings/account', {
      method: 'PUT',
      body: { ...form, password: 'app-pass', smtp_host: 'smtp.example.invalid' },
    });
    const result = await server.ok('/api/settings/account/test', { method: 'POST' });
    assert.equal(result.imap.ok, true);
    assert.ok(result.imap.folders.includes('INBOX'));
    assert.deepEqual(result.smtp, {
      ok: false,
      error: 'Не удалось подключиться к smtp.example.invalid:2525: сервер не найден',
    });
  });
});

describe('external models', () => {
  test('saving keeps a key that is left out, an empty key deletes it, models stay', async () => {
    const { providers } = await server.ok('/api/settings/ai-providers');
    assert.deepEqual(
      providers.map((p) => [p.provider, p.has_key, p.models.length]),
      [
        ['openrouter', false, 0],
        ['polza', true, 2],
      ],
    );
    assert.equal((await server.api('/api/settings/ai-providers/openrouter/models')).status, 422);
    const saved = await server.ok('/api/settings/ai-providers', {
      method: 'PUT',
      body: { provider: 'openrouter', api_key: 'sk-or-1', models: ['openai/gpt-4.1'] },
    });
    assert.deepEqual(saved.providers[0], {
      provider: 'openrouter',
      title: 'OpenRouter',
      has_key: true,
      models: ['openai/gpt-4.1'],
    });
    const { models } = await server.ok('/api/settings/ai-providers/openrouter/models');
    assert.ok(models.every((m) => m.model_id && m.display_name && 'pricing' in m));
    const deleted = await server.ok('/api/settings/ai-providers', {
      method: 'PUT',
      body: { provider: 'polza', api_key: '', models: ['gpt-4.1', 'yandexgpt-5-pro'] },
    });
    assert.deepEqual(deleted.providers[1].models, ['gpt-4.1', 'yandexgpt-5-pro']);
    assert.equal(deleted.providers[1].has_key, false);
  });

  test('refuses a fourth model, an unknown one and an unknown provider', async () => {
    for (const [body, status] of [
      [{ provider: 'openrouter', models: ['openai/gpt-4.1', 'openai/gpt-4.1-mini'] }, 422],
      [{ provider: 'openrouter', models: ['made/up'] }, 422],
      [{ provider: 'other', models: [] }, 422],
    ]) {
      assert.equal((await put('/api/settings/ai-providers', body)).status, status);
    }
    assert.equal((await server.api('/api/settings/ai-providers/other/models')).status, 404);
  });
});

describe('calendar connection', () => {
  test('fields the server added come back; a null password keeps the stored one', async () => {
    const stored = await server.ok('/api/calendar');
    assert.equal(stored.timezone, 'Europe/Moscow');
    const saved = await server.ok('/api/calendar', {
      method: 'PUT',
      body: { ...stored, url: 'https://caldav.fastmail.com/dav/', password: null, path: '' },
    });
    assert.deepEqual(saved, {
      ...stored,
      url: 'https://caldav.fastmail.com/dav',
      path: '',
      has_password: true,
    });
    const test = await server.ok('/api/calendar/test', { method: 'POST' });
    assert.equal(test.ok, true);
    assert.ok(test.calendars.length > 1);
  });

  test('the test fails for a host that does not resolve; a bad address is refused', async () => {
    await server.ok('/api/calendar', {
      method: 'PUT',
      body: { url: 'https://dav.example.invalid', username: 'me', path: '', password: 'x' },
    });
    const test = await server.ok('/api/calendar/test', { method: 'POST' });
    assert.deepEqual(test, {
      ok: false,
      error: 'Не удалось подключиться к dav.example.invalid: сервер не найден',
      calendars: [],
    });
    const bad = await put('/api/calendar', { url: 'ftp://x', username: '', path: '' });
    assert.equal(bad.status, 422);
  });
});
