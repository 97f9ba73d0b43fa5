import assert from 'node:assert/strict';
import { test } from 'node:test';
import { useServer } from './helpers.mjs';

const server = useServer();
const A = '0a0a0a0a-1111-4222-8333-444444444444';
const B = '0b0b0b0b-1111-4222-8333-444444444444';

const queue = (client) => server.ok(`/api/notifications/mail?client_id=${client}`);
const ack = (client, ids) =>
  server.ok('/api/notifications/mail/ack', { method: 'POST', body: { client_id: client, ids } });
const arrive = (fields) =>
  server.ok('/api/_test/emails', {
    method: 'POST',
    body: { from_addr: 'parent@example.ru', ...fields },
  });

test('each device is told once about mail that came after it first asked', async () => {
  assert.deepEqual(await queue(A), { ids: [], messages: [] }, 'older mail is not announced');
  const letter = await arrive({
    from_name: 'Анна Смирнова',
    subject: 'Справка',
    body_text: 'Добрый день!\n\nСправку занесу завтра.',
  });
  await arrive({ subject: 'Выигрыш', kind: 'spam', body_text: 'Заберите приз' });
  const nameless = await arrive({ subject: '', body_text: '' });

  const first = await queue(A);
  assert.deepEqual(first.ids, [letter.id, nameless.id]);
  assert.deepEqual(first.messages[0], {
    id: letter.id,
    sender: 'Анна Смирнова',
    subject: 'Справка',
    preview: 'Добрый день! Справку занесу завтра.',
  });
  assert.deepEqual(first.messages[1], {
    id: nameless.id,
    sender: 'parent@example.ru',
    subject: '',
    preview: '',
  });

  assert.deepEqual(await ack(A, [letter.id, 'not-a-letter']), { ok: true, acknowledged: 1 });
  assert.deepEqual((await queue(A)).ids, [nameless.id]);

  // Another device keeps its own marks; a letter read meanwhile is not announced.
  assert.deepEqual((await queue(B)).ids, []);
  const second = await arrive({ subject: 'Второе' });
  assert.deepEqual((await queue(B)).ids, [second.id]);
  await server.ok(`/api/emails/${second.id}/seen`, { method: 'POST', body: { seen: true } });
  assert.deepEqual((await queue(B)).ids, []);
  assert.deepEqual((await queue(A)).ids, [nameless.id]);
});

test('letters brought by a mail sync are announced', async () => {
  await queue(A);
  const job = await server.ok('/api/jobs/imap_sync/start', { method: 'POST' });
  server.now += 10_000;
  await server.ok('/api/jobs?limit=5');
  const pending = await queue(A);
  assert.equal(job.type, 'imap_sync');
  assert.ok(pending.messages.some((m) => m.subject === 'Отчёт о готовности аудиторий получен'));
});

test('malformed device ids and acknowledgements are refused', async () => {
  assert.equal((await server.api('/api/notifications/mail?client_id=short')).status, 422);
  assert.equal((await server.api('/api/notifications/mail')).status, 422);
  assert.equal(
    (
      await server.api('/api/notifications/mail/ack', {
        method: 'POST',
        body: { client_id: A, ids: 'x' },
      })
    ).status,
    422,
  );
  assert.equal(
    (
      await server.api('/api/notifications/mail/ack', {
        method: 'POST',
        body: { client_id: A, ids: [1] },
      })
    ).status,
    422,
  );
});
