import assert from 'node:assert/strict';
import { beforeEach, describe, test } from 'node:test';
import { useServer } from './helpers.mjs';

const server = useServer();
const SECOND = 1000;
const post = (path, body) => server.api(path, { method: 'POST', body });
const patch = (path, body) => server.api(path, { method: 'PATCH', body });

beforeEach(async () => {
  await server.ok('/api/_test/reset', { method: 'POST' });
});

describe('the corpus', () => {
  test('pages a queue and filters by title; stats count the queues', async () => {
    const stats = await server.ok('/api/context/corpus/stats');
    const counts = stats.qualification_counts;
    const first = await server.ok('/api/context/corpus?state=eligible&offset=0&limit=20');
    assert.equal(first.total, counts.eligible);
    assert.equal(first.items.length, 20);
    const last = await server.ok(`/api/context/corpus?state=eligible&offset=20&limit=20`);
    assert.equal(last.items.length, counts.eligible - 20);
    assert.ok(first.items.every((row) => row.qualification === 'eligible' && !row.excluded));
    const technical = await server.ok('/api/context/corpus?state=technical');
    assert.equal(technical.total, stats.technical_count);
    assert.ok(technical.items.every((row) => row.status === 'error'));
    const word = first.items[0].title.split(' ')[0].toLowerCase();
    const found = await server.ok(`/api/context/corpus?state=all&q=${encodeURIComponent(word)}`);
    assert.ok(found.total >= 1 && found.items.every((r) => r.title.toLowerCase().includes(word)));
    const bad = await server.api('/api/context/corpus?state=nonsense');
    assert.equal(bad.status, 422);
  });

  test('refuses a change over a newer version and keeps the newer text', async () => {
    const { items } = await server.ok('/api/context/corpus?state=eligible&limit=1');
    const doc = await server.ok(`/api/context/corpus/${items[0].id}`);
    const elsewhere = await server.ok(`/api/_test/context/corpus/${doc.id}/edit`, {
      method: 'POST',
      body: { note: '- Дописано на телефоне.' },
    });
    assert.notEqual(elsewhere.updated_at, doc.updated_at);
    const stale = await patch(`/api/context/corpus/${doc.id}`, {
      expected_updated_at: doc.updated_at,
      analysis: 'моя правка',
    });
    assert.equal(stale.status, 409);
    assert.match(stale.body.detail, /изменился/);
    const now = await server.ok(`/api/context/corpus/${doc.id}`);
    assert.ok(now.analysis.endsWith('- Дописано на телефоне.'));
    const saved = await server.ok(`/api/context/corpus/${doc.id}`, {
      method: 'PATCH',
      body: { expected_updated_at: now.updated_at, analysis: 'моя правка' },
    });
    assert.equal(saved.analysis, 'моя правка');
    assert.equal(saved.edited, true);
  });

  test('confirms only ready documents, retries only included ones', async () => {
    const [failed] = (await server.ok('/api/context/corpus?state=technical')).items;
    const doc = await server.ok(`/api/context/corpus/${failed.id}`);
    const confirm = await patch(`/api/context/corpus/${doc.id}`, {
      expected_updated_at: doc.updated_at,
      reviewed: true,
    });
    assert.equal(confirm.status, 422);
    const two = await patch(`/api/context/corpus/${doc.id}`, {
      expected_updated_at: doc.updated_at,
      reviewed: true,
      excluded: true,
    });
    assert.equal(two.status, 422);
    assert.equal((await post(`/api/context/corpus/${doc.id}/retry`)).status, 200);
    server.now += 5 * SECOND;
    const retried = await server.ok(`/api/context/corpus/${doc.id}`);
    assert.equal(retried.status, 'ready');
    assert.equal(retried.error, null);
    const excluded = await server.ok(`/api/context/corpus/${doc.id}`, {
      method: 'PATCH',
      body: { expected_updated_at: retried.updated_at, excluded: true },
    });
    assert.equal(excluded.excluded, true);
    assert.equal((await post(`/api/context/corpus/${doc.id}/retry`)).status, 409);
  });

  test('a corpus job processes the waiting documents; a pause stops it', async () => {
    const before = await server.ok('/api/context/corpus/stats');
    assert.ok(before.qualification_counts.pending > 0);
    const job = await server.ok('/api/jobs/correspondence_corpus/start', { method: 'POST' });
    assert.equal(job.status, 'running');
    const again = await server.ok('/api/jobs/correspondence_corpus/start', { method: 'POST' });
    assert.equal(again.id, job.id);
    const paused = await server.ok('/api/context/corpus/pause', { method: 'POST' });
    assert.match(paused.message, /приостановлена/);
    assert.equal((await server.ok('/api/context/corpus/stats')).job.status, 'paused');
    await server.ok('/api/jobs/correspondence_corpus/start', { method: 'POST' });
    server.now += 120 * SECOND;
    const after = await server.ok('/api/context/corpus/stats');
    assert.equal(after.job.status, 'done');
    assert.equal(after.qualification_counts.pending, 0);
  });

  test('downloads one document and the reviewed ones as a ZIP', async () => {
    const [row] = (await server.ok('/api/context/corpus?state=eligible&limit=1')).items;
    const md = await server.api(`/api/context/corpus/${row.id}/markdown`);
    assert.match(md.headers.get('content-type'), /text\/markdown/);
    assert.match(md.body.toString('utf8'), /# /);
    const archive = await server.api('/api/context/corpus/export?reviewed_only=true');
    assert.equal(archive.headers.get('content-type'), 'application/zip');
    assert.equal(archive.body.readUInt32LE(0), 0x04034b50);
  });
});

describe('the sample letters', () => {
  test('import counts rows without id or text as skipped and can replace', async () => {
    const added = await server.ok('/api/exemplars/import?replace=false', {
      method: 'POST',
      body: { rows: [{ id: 'x1', text: 'Добрый день', type: 'greeting' }, { id: 'x2' }, 7] },
    });
    const { total } = await server.ok('/api/exemplars/stats');
    assert.deepEqual(added, { imported: 1, total, skipped: 2 });
    const replaced = await server.ok('/api/exemplars/import?replace=true', {
      method: 'POST',
      body: { rows: [{ id: 1, text: 'Письмо' }] },
    });
    assert.deepEqual(replaced, { imported: 1, total: 1, skipped: 0 });
    assert.deepEqual((await server.ok('/api/exemplars/stats')).by_type, { full_letter: 1 });
    assert.equal((await post('/api/exemplars/import', { rows: 'x' })).status, 422);
  });
});

describe('style training', () => {
  const overview = () => server.ok('/api/context/adapters');
  const stats = () => server.ok('/api/context/training/stats');

  test('an excluded thread makes the dataset stale until it is prepared again', async () => {
    const { dataset } = await stats();
    const sample = await server.ok(
      `/api/context/training/examples?dataset_id=${dataset.id}&sample=true&offset=0&limit=5`,
    );
    assert.equal(sample.items.length, 5);
    const doc = await server.ok(`/api/context/corpus/${sample.items[0].document_id}`);
    await server.ok(`/api/context/corpus/${doc.id}`, {
      method: 'PATCH',
      body: { expected_updated_at: doc.updated_at, excluded: true },
    });
    assert.equal((await stats()).dataset.stale, true);
    const refused = await server.api(
      `/api/context/training/examples?dataset_id=${dataset.id}&split=train`,
    );
    assert.equal(refused.status, 409);
    await server.ok('/api/jobs/training_dataset/start', { method: 'POST' });
    server.now += 30 * SECOND;
    const rebuilt = (await stats()).dataset;
    assert.equal(rebuilt.stale, false);
    assert.notEqual(rebuilt.id, dataset.id);
    assert.equal(rebuilt.report.examples, dataset.report.examples - doc.reply_count);
  });

  test('a run goes through its stages to comparisons; activation needs every rating', async () => {
    const { dataset } = await stats();
    const request = {
      dataset_id: dataset.id,
      model_key: 'qwen2.5-7b-instruct',
      max_seq_length: 4096,
      mode: 'correspondence',
      epochs: 2,
      iterations: null,
      teacher_pairs: [],
    };
    const created = await server.ok('/api/context/adapters', { method: 'POST', body: request });
    const id = created.run.id;
    assert.equal(created.run.parameters.iterations, dataset.report.splits.train * 2);
    assert.equal((await post('/api/context/adapters', request)).status, 409);
    server.now += 30 * SECOND;
    assert.equal((await server.ok(`/api/context/adapters/${id}`)).status, 'training');
    server.now += 40 * SECOND;
    const ready = await server.ok(`/api/context/adapters/${id}`);
    assert.equal(ready.status, 'ready');
    assert.equal(ready.completed_steps, ready.parameters.iterations);
    assert.ok(ready.comparisons.length > 0);
    assert.equal((await post(`/api/context/adapters/${id}/activate`)).status, 422);
    for (const { index } of ready.comparisons) {
      await server.ok(`/api/context/adapters/${id}/review`, {
        method: 'POST',
        body: { index, choice: index === 0 ? 'tie' : 'reject' },
      });
    }
    await server.ok(`/api/context/adapters/${id}/activate`, { method: 'POST' });
    assert.equal((await overview()).active_id, id);
    assert.equal(
      (await server.api(`/api/context/adapters/${id}`, { method: 'DELETE' })).status,
      409,
    );
    await server.ok('/api/context/adapters/rollback/default', { method: 'POST' });
    assert.equal((await overview()).active_id, null);
  });

  test('a failing run ends in an error and resumes from its saved steps', async () => {
    await server.ok('/api/_test/context', { method: 'POST', body: { fail_next_run: true } });
    const { dataset } = await stats();
    const { run } = await server.ok('/api/context/adapters', {
      method: 'POST',
      body: {
        dataset_id: dataset.id,
        model_key: 'qwen2.5-7b-instruct',
        max_seq_length: 2048,
        iterations: 20,
      },
    });
    server.now += 60 * SECOND;
    const failed = await server.ok(`/api/context/adapters/${run.id}`);
    assert.equal(failed.status, 'error');
    assert.match(failed.error, /памяти/);
    assert.equal((await overview()).job.status, 'failed');
    const resumed = await server.ok(`/api/context/adapters/${run.id}/resume`, { method: 'POST' });
    assert.equal(resumed.run.status, 'preparing');
    server.now += 60 * SECOND;
    assert.equal((await server.ok(`/api/context/adapters/${run.id}`)).status, 'ready');
  });

  test('the teacher sends only a confirmed, fresh preview, with addresses masked', async () => {
    const { dataset } = await stats();
    const preview = await server.ok('/api/context/adapters/teacher/preview', {
      method: 'POST',
      body: { dataset_id: dataset.id, model: 'deepseek-v3', offset: 0 },
    });
    assert.doesNotMatch(preview.masked, /@/);
    const unconfirmed = await post('/api/context/adapters/teacher/send', {
      dataset_id: dataset.id,
      ticket: preview.ticket,
    });
    assert.equal(unconfirmed.status, 422);
    const sent = await server.ok('/api/context/adapters/teacher/send', {
      method: 'POST',
      body: { dataset_id: dataset.id, ticket: preview.ticket, confirmed: true },
    });
    assert.ok(sent.pair.example_id && sent.draft && sent.tokens.input > 0);
    const reused = await post('/api/context/adapters/teacher/send', {
      dataset_id: dataset.id,
      ticket: preview.ticket,
      confirmed: true,
    });
    assert.equal(reused.status, 410);
  });
});
