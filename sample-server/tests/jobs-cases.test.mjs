import assert from 'node:assert/strict';
import { afterEach, describe, test } from 'node:test';
import { MINUTE, SECOND } from '../lib/time.mjs';
import { useServer } from './helpers.mjs';

const server = useServer();
const post = (path, body) => server.api(path, { method: 'POST', body });

afterEach(() => post('/api/_test/reset'));

describe('jobs', () => {
  test('a run ordered to fail breaks off halfway with its error', async () => {
    await server.ok('/api/_test/jobs/fail', {
      method: 'POST',
      body: { type: 'style_profile', error: 'Модель не загрузилась' },
    });
    const job = (await post('/api/jobs/style_profile/start')).body;
    server.now += 15 * SECOND;
    const failed = (await server.ok('/api/jobs?limit=50')).find((j) => j.id === job.id);
    assert.equal(failed.status, 'failed');
    assert.equal(failed.error, 'Модель не загрузилась');
    assert.ok(failed.progress_current > 0 && failed.progress_current < failed.progress_total);
    assert.ok(failed.finished_at);
    // Only the next run fails.
    const again = (await post('/api/jobs/style_profile/start')).body;
    server.now += 30 * SECOND;
    assert.equal(
      (await server.ok('/api/jobs?limit=50')).find((j) => j.id === again.id).status,
      'done',
    );
  });

  test('a full reindex is refused while the index is being built, with a text for the user', async () => {
    // The demo has an indexing run waiting behind the classification.
    const refused = await post('/api/jobs/email_reindex/start');
    assert.equal(refused.status, 409);
    assert.match(refused.body.detail, /индексация писем/);
    server.now += 2 * 60 * MINUTE;
    assert.equal((await post('/api/jobs/email_reindex/start')).status, 200);
  });
});

describe('cases', () => {
  test('the figures add up with the lists; incoming requests page by offset', async () => {
    const stats = await server.ok('/api/cases/stats');
    const pairs = await server.ok('/api/cases?limit=1000');
    assert.equal(stats.total, pairs.length);
    assert.equal(stats.hidden, pairs.filter((p) => p.hidden).length);
    assert.equal(
      stats.usable,
      pairs.filter((p) => !p.hidden && p.reply_length >= stats.min_reply_chars).length,
    );
    assert.ok(stats.usable < stats.total - stats.hidden, 'some replies are too short to use');
    assert.deepEqual(stats.sources, ['info@gimn12-zar.ru']);
    assert.ok(stats.incoming > 100, 'more requests than one page');

    const first = await server.ok('/api/cases/incoming?limit=100');
    const rest = await server.ok('/api/cases/incoming?limit=100&offset=100');
    assert.equal(first.length, 100);
    assert.equal(first.length + rest.length, stats.incoming);
    assert.equal(new Set([...first, ...rest].map((r) => r.id)).size, stats.incoming);
    const times = [...first, ...rest].map((r) => Date.parse(r.received_at));
    assert.deepEqual(
      times,
      [...times].sort((a, b) => b - a),
    );
    // A forwarded request names its author, not the shared mailbox.
    assert.ok(first.every((r) => r.from_addr !== 'info@gimn12-zar.ru'));
    assert.ok(first.some((r) => r.paired) && first.some((r) => !r.paired));
    assert.ok(first.some((r) => r.unread));
    const pair = pairs[0];
    assert.ok(!pair.request_text.includes('Пересылаемое сообщение'));
    assert.equal(pair.request_length, pair.request_text.length);
    assert.ok(!pair.reply_text.includes(pair.request_text), 'the quote is not part of the reply');
  });

  test('a pair switched off stays off, and survives a rebuild of the base', async () => {
    const [pair] = (await server.ok('/api/cases')).filter((p) => !p.hidden);
    const before = await server.ok('/api/cases/stats');
    await server.ok(`/api/cases/${pair.source_email_id}/hidden`, {
      method: 'POST',
      body: { hidden: true },
    });
    assert.equal((await server.ok('/api/cases/stats')).hidden, before.hidden + 1);
    await post('/api/jobs/reply_cases/start');
    server.now += 60 * SECOND;
    const rebuilt = await server.ok('/api/jobs?limit=50');
    assert.match(
      rebuilt.find((j) => j.type === 'reply_cases').message,
      /Пар в базе обращений: \d+/,
    );
    const again = (await server.ok('/api/cases')).find(
      (p) => p.source_email_id === pair.source_email_id,
    );
    assert.equal(again.hidden, true);
  });

  test('a reply sent to a new request enters the base only after a rebuild', async () => {
    const [request] = (await server.ok('/api/cases/incoming')).filter((r) => !r.paired);
    const form = new FormData();
    form.set('to', request.from_addr);
    form.set(
      'body',
      'Добрый день! Посмотрела работу ещё раз: Глеб перепишет контрольную в четверг после шестого урока, учителя я предупредила.',
    );
    await server.ok(`/api/emails/${request.id}/send`, { method: 'POST', form });
    const inBase = async () =>
      (await server.ok('/api/cases')).some((p) => p.source_email_id === request.id);
    assert.equal(
      (await server.ok('/api/cases/incoming')).find((r) => r.id === request.id).paired,
      true,
    );
    assert.equal(await inBase(), false);
    await post('/api/jobs/reply_cases/start');
    server.now += 60 * SECOND;
    await server.ok('/api/jobs');
    assert.equal(await inBase(), true);
  });

  test('a backfill brings older requests; extra ones can be added for tests', async () => {
    const { incoming } = await server.ok('/api/cases/stats');
    await post('/api/jobs/cases_backfill/start');
    server.now += 2 * MINUTE;
    const job = (await server.ok('/api/jobs')).find((j) => j.type === 'cases_backfill');
    assert.equal(job.message, 'Догружено обращений: 24');
    assert.equal((await server.ok('/api/cases/stats')).incoming, incoming + 24);
    assert.equal((await post('/api/_test/cases', { count: 50 })).body.delivered, 50);
    assert.equal((await server.ok('/api/cases/stats')).incoming, incoming + 74);
  });

  for (const [name, path, body, status] of [
    [
      'an unknown pair',
      '/api/cases/00000000-0000-0000-0000-000000000000/hidden',
      { hidden: true },
      404,
    ],
    ['a flag that is not a boolean', null, { hidden: 'да' }, 422],
    ['no flag at all', null, {}, 422],
  ]) {
    test(`switching refuses ${name}`, async () => {
      const [pair] = await server.ok('/api/cases');
      const res = await post(path ?? `/api/cases/${pair.source_email_id}/hidden`, body);
      assert.equal(res.status, status);
      assert.equal(typeof res.body.detail, 'string');
    });
  }
});
