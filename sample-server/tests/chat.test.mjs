import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { KEY, useServer } from './helpers.mjs';

const ctx = useServer();

// Reads a streamed answer to its end: the parsed events in order.
async function ask(sessionId, content, form) {
  const init = { method: 'POST', headers: { Authorization: `Bearer ${KEY}` } };
  if (form) init.body = form;
  else {
    init.body = JSON.stringify({ content });
    init.headers['Content-Type'] = 'application/json';
  }
  const res = await fetch(`${ctx.url}/api/chat/sessions/${sessionId}/messages`, init);
  const text = await res.text();
  if (!res.ok) return { status: res.status, body: JSON.parse(text) };
  assert.match(res.headers.get('content-type'), /^text\/event-stream/);
  const events = text
    .split('\n\n')
    .filter(Boolean)
    .map((block) => JSON.parse(block.replace(/^data: /, '')));
  return {
    status: res.status,
    events,
    text: events.map((e) => e.delta ?? '').join(''),
  };
}

const newSession = (mode = 'chat') =>
  ctx.ok('/api/chat/sessions', { method: 'POST', body: { mode } });

describe('sessions', () => {
  test('are listed by mode, created, renamed by the first question, re-modelled and deleted', async () => {
    const chats = await ctx.ok('/api/chat/sessions?mode=chat');
    const rag = await ctx.ok('/api/chat/sessions?mode=email_rag');
    assert.ok(chats.length >= 2 && chats.every((s) => s.mode === 'chat'));
    assert.ok(rag.length >= 1 && rag.every((s) => s.mode === 'email_rag'));

    const created = await newSession('email_rag');
    assert.equal(created.title, 'Новый запрос');
    await ask(created.id, 'Когда пробный ОГЭ по математике?');
    const loaded = await ctx.ok(`/api/chat/sessions/${created.id}`);
    assert.equal(loaded.title, 'Когда пробный ОГЭ по математике?');
    assert.deepEqual(
      loaded.messages.map((m) => m.role),
      ['user', 'assistant'],
    );

    const cloud = await ctx.ok(`/api/chat/sessions/${created.id}`, {
      method: 'PATCH',
      body: { model: 'openrouter::some-model' },
    });
    assert.equal(cloud.model, 'openrouter::some-model');
    const unknown = await ctx.api(`/api/chat/sessions/${created.id}`, {
      method: 'PATCH',
      body: { model: 'no-such-model' },
    });
    assert.equal(unknown.status, 422);

    assert.equal(
      (await ctx.api(`/api/chat/sessions/${created.id}`, { method: 'DELETE' })).status,
      204,
    );
    assert.equal((await ctx.api(`/api/chat/sessions/${created.id}`)).status, 404);
    assert.equal((await ctx.api('/api/chat/sessions?mode=other')).status, 422);
  });

  test('models carry their provider; cloud ones are named after it', async () => {
    const models = await ctx.ok('/api/models');
    assert.ok(models.some((m) => m.provider === 'local' && m.name === 'qwen2.5:14b'));
    for (const m of models.filter((m) => m.provider !== 'local'))
      assert.ok(m.name.startsWith(`${m.provider}::`), m.name);
  });
});

describe('streamed answers', () => {
  test('send status first, then deltas that make up the stored answer, then sources', async () => {
    const session = await newSession();
    const answer = await ask(
      session.id,
      'Что писало управление образования о графике пробного ОГЭ?',
    );
    const kinds = answer.events.map((e) => Object.keys(e)[0]);
    assert.equal(kinds[0], 'status');
    const firstDelta = kinds.indexOf('delta');
    assert.ok(kinds.slice(0, firstDelta).every((k) => k === 'status'));
    assert.equal(kinds.at(-1), 'sources');
    assert.ok(kinds.filter((k) => k === 'delta').length > 5);
    const { sources } = answer.events.at(-1);
    assert.ok(sources[0].subject.includes('Пробный ОГЭ'));
    assert.deepEqual(Object.keys(sources[0]).sort(), [
      'date',
      'email_id',
      'number',
      'sender',
      'subject',
    ]);
    const stored = (await ctx.ok(`/api/chat/sessions/${session.id}`)).messages.at(-1);
    assert.equal(stored.content, answer.text);
    assert.deepEqual(stored.sources, sources);
  });

  test('a request for a letter brings a draft addressed to the right person', async () => {
    const session = await newSession();
    const answer = await ask(session.id, 'Напиши ответ Ковалёвой про пробный ОГЭ');
    const { artifact } = answer.events.find((e) => e.artifact);
    assert.equal(artifact.kind, 'draft');
    assert.equal(artifact.to, 'n.kovaleva@uo-zarechny.ru');
    assert.match(artifact.subject, /^Re: Пробный ОГЭ/);
    assert.match(artifact.body, /^Здравствуйте, Наталья Юрьевна!/);
  });

  test('files come as multipart and are described; more than 5 or over 10 MB are refused', async () => {
    const session = await newSession();
    const form = new FormData();
    form.append('content', 'Посмотри приложенные файлы.');
    form.append('files', new Blob(['класс,ученики\n7А,26\n'], { type: 'text/csv' }), 'списки.csv');
    form.append('files', new Blob([new Uint8Array(64)], { type: 'image/png' }), 'фото.png');
    const answer = await ask(session.id, null, form);
    assert.match(answer.text, /списки\.csv/);
    assert.match(answer.text, /7А,26/);
    const sent = (await ctx.ok(`/api/chat/sessions/${session.id}`)).messages.at(-2);
    assert.deepEqual(
      sent.attachments.map((a) => [a.name, a.kind, a.size]),
      [
        ['списки.csv', 'text', Buffer.byteLength('класс,ученики\n7А,26\n')],
        ['фото.png', 'image', 64],
      ],
    );

    const six = new FormData();
    six.append('content', 'шесть');
    for (let i = 0; i < 6; i++) six.append('files', new Blob(['x']), `f${i}.txt`);
    assert.equal((await ask(session.id, null, six)).status, 422);
    const big = new FormData();
    big.append('content', 'большой');
    big.append('files', new Blob([new Uint8Array(10 * 1024 * 1024 + 1)]), 'big.bin');
    const refused = await ask(session.id, null, big);
    assert.equal(refused.status, 413);
    assert.equal(refused.body.detail, 'Файл «big.bin» больше 10 МБ');
  });

  test('a test script replaces the next answer: raw blocks, then a cut', async () => {
    const session = await newSession();
    await ctx.ok('/api/_test/chat/script', {
      method: 'POST',
      body: {
        events: [{ delta: 'Нача' }, 'data: не JSON\n\n', { delta: 'ло' }],
        cut: true,
        interval_ms: 0,
      },
    });
    const res = await fetch(`${ctx.url}/api/chat/sessions/${session.id}/messages`, {
      method: 'POST',
      headers: {
        Authorization: `Bearer ${KEY}`,
        'Content-Type': 'application/json',
      },
      body: JSON.stringify({ content: 'вопрос' }),
    });
    let received = '';
    await assert.rejects(async () => {
      for await (const chunk of res.body) received += Buffer.from(chunk).toString('utf8');
    });
    assert.match(received, /data: \{"delta":"Нача"\}\n\ndata: не JSON\n\n/);
    await ctx.ok('/api/_test/chat/script', {
      method: 'POST',
      body: { status: 500, detail: 'Модель упала' },
    });
    assert.deepEqual(await ask(session.id, 'ещё'), {
      status: 500,
      body: { detail: 'Модель упала' },
    });
  });
});

describe('search', () => {
  test('finds by words and filters and explains each match', async () => {
    const { results } = await ctx.ok(`/api/chat/search?q=${encodeURIComponent('пробный ОГЭ')}`);
    assert.ok(results.length > 0);
    const top = results[0];
    assert.match(top.subject, /Пробный ОГЭ/);
    assert.ok(top.metadata_rank > 0 && top.vector_rank > 0);
    assert.ok(results.some((r) => r.text_rank > 0 && r.metadata_rank === 0));
    assert.ok(top.chunk_text.length > 0);

    const sent = await ctx.ok(
      `/api/chat/search?q=${encodeURIComponent('пробный ОГЭ')}&direction=sent`,
    );
    assert.ok(sent.results.length > 0 && sent.results.every((r) => r.direction === 'sent'));
    const fromOffice = await ctx.ok(
      `/api/chat/search?q=${encodeURIComponent('ОГЭ')}&sender=${encodeURIComponent('uo-zarechny')}`,
    );
    assert.ok(
      fromOffice.results.every(
        (r) => r.sender === 'Наталья Юрьевна Ковалёва' || /Управление/.test(r.sender),
      ),
    );
    const future = await ctx.ok(
      `/api/chat/search?q=${encodeURIComponent('ОГЭ')}&date_from=2999-01-01`,
    );
    assert.deepEqual(future.results, []);

    for (const bad of ['q=a', 'q=ab&date_from=2025-02-30', 'q=ab&direction=up'])
      assert.equal((await ctx.api(`/api/chat/search?${bad}`)).status, 422, bad);
  });

  test('relevance marks are kept with their query and counted', async () => {
    const before = (await ctx.ok('/api/chat/search/evaluation')).count;
    const { results } = await ctx.ok(`/api/chat/search?q=${encodeURIComponent('выпускной')}`);
    const mark = {
      query: 'выпускной',
      sender: null,
      recipient: null,
      direction: null,
      date_from: null,
      date_to: null,
    };
    const answer = await ctx.ok('/api/chat/search/feedback', {
      method: 'POST',
      body: { ...mark, email_id: results[0].email_id },
    });
    assert.equal(answer.count, before + 1);
    assert.equal((await ctx.ok('/api/chat/search/evaluation')).count, before + 1);
    const bad = await ctx.api('/api/chat/search/feedback', {
      method: 'POST',
      body: { ...mark, email_id: '00000000-0000-0000-0000-000000000000' },
    });
    assert.equal(bad.status, 422);
    const { marks } = await ctx.ok('/api/_test/chat');
    assert.equal(marks.at(-1).email_id, results[0].email_id);
  });
});
