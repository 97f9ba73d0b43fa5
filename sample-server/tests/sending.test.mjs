import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { describe, test } from 'node:test';
import { useServer } from './helpers.mjs';

const server = useServer();
const sent = () => server.ok('/api/_test/sent');
const form = (fields, files = []) => {
  const data = new FormData();
  for (const [name, value] of Object.entries(fields)) data.append(name, value);
  for (const [name, bytes, type] of files)
    data.append('uploads', new Blob([bytes], { type }), name);
  return data;
};
const pdfBytes = Buffer.from('%PDF-1.4\n% проверка\n', 'utf8');

describe('a new letter', () => {
  test('is sent with its files, recorded, and kept in Sent', async () => {
    const answer = await server.ok('/api/mail/compose', {
      method: 'POST',
      form: form(
        {
          to: 'Igor.Fedorov@mail.ru, n.kovaleva@uo-zarechny.ru',
          cc: '',
          subject: '  Смета  ',
          body: 'Посмотрите смету.',
          body_html: '<p>Посмотрите <b>смету</b>.</p>',
        },
        [
          ['Смета "итог".pdf', pdfBytes, 'application/pdf'],
          ['заметка.txt', 'строка', 'text/plain'],
        ],
      ),
    });
    assert.equal(answer.sent_warning, null);
    const [record] = await sent();
    assert.equal(record.kind, 'compose');
    assert.deepEqual(record.to, ['igor.fedorov@mail.ru', 'n.kovaleva@uo-zarechny.ru']);
    assert.deepEqual(
      [record.subject, record.body, record.body_html],
      ['Смета', 'Посмотрите смету.', '<p>Посмотрите <b>смету</b>.</p>'],
    );
    assert.deepEqual(
      record.attachments.map((a) => [a.filename, a.size]),
      [
        ['Смета "итог".pdf', pdfBytes.length],
        ['заметка.txt', 12],
      ],
    );
    assert.equal(record.attachments[0].sha256, createHash('sha256').update(pdfBytes).digest('hex'));

    const letter = await server.ok(`/api/emails/${record.email_id}`);
    assert.deepEqual([letter.direction, letter.folder, letter.subject], ['sent', 'Sent', 'Смета']);
    assert.match(letter.body_text, /^Посмотрите смету\.\n\n-- \nЕлена Сергеевна Морозова/);
    const file = await server.api(`/api/emails/${record.email_id}/attachments/0/file`);
    assert.deepEqual(file.body, pdfBytes);
    const list = await server.ok('/api/emails?direction=sent&limit=1');
    assert.equal(list[0].id, record.email_id);
  });

  test('to an address never seen before gets a warning', async () => {
    const answer = await server.ok('/api/mail/compose', {
      method: 'POST',
      form: form({ to: 'new.person@example.org', subject: 'Знакомство', body: 'Добрый день!' }),
    });
    assert.match(answer.sent_warning, /new\.person@example\.org раньше не встречался/);
  });

  test('that cannot be sent is refused and nothing is recorded', async () => {
    const before = (await sent()).length;
    const many = Array.from({ length: 11 }, (_, i) => [`f${i}.txt`, 'x', 'text/plain']);
    const cases = [
      [form({ to: '', subject: 'Тема', body: 'Текст' }), 422, /адресат/],
      [form({ to: 'кому-то', subject: 'Тема', body: 'Текст' }), 422, /Неверный адрес/],
      [form({ to: 'a@b.ru', subject: '  ', body: 'Текст' }), 422, /тема/],
      [form({ to: 'a@b.ru', subject: 'x'.repeat(301), body: 'Текст' }), 422, /300/],
      [form({ to: 'a@b.ru', subject: 'Тема', body: '' }), 422, /текст/],
      [form({ to: 'a@b.ru', subject: 'Тема', body: 'Текст' }, many), 422, /10 файлов/],
      [
        form({ to: 'a@b.ru', subject: 'Тема', body: 'Текст' }, [
          ['big.bin', Buffer.alloc(20 * 1024 * 1024 + 1), 'application/octet-stream'],
        ]),
        413,
        /20 МБ/,
      ],
    ];
    for (const [data, status, detail] of cases) {
      const res = await server.api('/api/mail/compose', { method: 'POST', form: data });
      assert.equal(res.status, status, detail.source);
      assert.match(res.body.detail, detail);
    }
    const notForm = await server.api('/api/mail/compose', {
      method: 'POST',
      body: { to: 'a@b.ru' },
    });
    assert.equal(notForm.status, 415);
    assert.equal((await sent()).length, before);
  });
});

describe('a reply', () => {
  test('joins the thread, quotes the letter, marks it answered and learns from the edit', async () => {
    const [source] = (
      await server.ok('/api/emails?kind=personal&direction=inbound&unread=true&threaded=false')
    ).filter((l) => l.thread_size === 12);
    const answer = await server.ok(`/api/emails/${source.id}/send`, {
      method: 'POST',
      form: form({
        to: 'igor.fedorov@mail.ru',
        cc: '',
        body: 'Добрый вечер, Игорь Владимирович!\n\nМожно, зал свободен.',
        generated: 'Игорь Владимирович, добрый день!\n\nМожно.',
        remember: 'true',
      }),
    });
    assert.equal(answer.learning.rule, 'Начинать ответ так: «Добрый вечер, Игорь Владимирович!»');
    assert.ok((await server.ok('/api/lessons')).some((l) => l.id === answer.learning.lesson_id));
    const record = (await sent()).at(-1);
    assert.deepEqual(
      [record.kind, record.source_id, record.remember, record.subject],
      ['reply', source.id, true, 'Re: Выпускной: площадка, программа и смета'],
    );
    const original = await server.ok(`/api/emails/${source.id}`);
    assert.ok(original.answered && original.flags.includes('\\Answered') && !original.unread);
    const reply = await server.ok(`/api/emails/${record.email_id}`);
    assert.equal(reply.thread_id, source.thread_id);
    assert.match(
      [...reply.body_text].slice(reply.quote_offset).join(''),
      /^\d+ [а-я]+ \d{4} г\., в \d\d:\d\d, Игорь Фёдоров <igor\.fedorov@mail\.ru> пишет:\n> Елена Сергеевна, последний вопрос\./,
    );
    assert.equal(
      (await server.ok(`/api/emails/${source.id}/thread?metadata_only=true`)).length,
      13,
    );
  });

  test('sent as prepared, or without "remember", teaches nothing; a sent letter cannot be answered', async () => {
    const [source] = await server.ok('/api/emails?kind=personal&direction=inbound&limit=1');
    const same = await server.ok(`/api/emails/${source.id}/send`, {
      method: 'POST',
      form: form({
        to: source.from_addr,
        body: 'Текст как есть',
        generated: 'Текст  как есть',
        remember: 'true',
      }),
    });
    const unticked = await server.ok(`/api/emails/${source.id}/send`, {
      method: 'POST',
      form: form({
        to: source.from_addr,
        body: 'Совсем другое',
        generated: 'Текст',
        remember: 'false',
      }),
    });
    assert.deepEqual([same.learning, unticked.learning], [null, null]);
    const [mine] = await server.ok('/api/emails?direction=sent&limit=1');
    const refused = await server.api(`/api/emails/${mine.id}/send`, {
      method: 'POST',
      form: form({ to: 'a@b.ru', body: 'x' }),
    });
    assert.equal(refused.status, 422);
    assert.equal(
      (
        await server.api(`/api/emails/${source.id}/send`, {
          method: 'POST',
          form: form({ to: source.from_addr, body: 'x', remember: 'yes' }),
        })
      ).status,
      422,
    );
  });
});

test('a forward carries the files only when asked and quotes the original', async () => {
  const source = (await server.ok('/api/emails?threaded=false&limit=500')).find(
    (l) => l.subject === 'Re: Учебники на новый учебный год' && l.attachments === 2,
  );
  await server.ok(`/api/emails/${source.id}/forward`, {
    method: 'POST',
    form: form({
      to: 'buh@gimn12-zar.ru',
      note: 'Тамара Ивановна, к оплате.',
      with_attachments: 'true',
    }),
  });
  await server.ok(`/api/emails/${source.id}/forward`, {
    method: 'POST',
    form: form({ to: 'a.pavlov@gimn12-zar.ru', note: '', with_attachments: 'false' }),
  });
  const [withFiles, without] = (await sent()).slice(-2);
  assert.deepEqual(
    [withFiles.kind, withFiles.with_attachments, withFiles.attachments.length],
    ['forward', true, 2],
  );
  assert.deepEqual([without.with_attachments, without.attachments.length], [false, 0]);
  const letter = await server.ok(`/api/emails/${withFiles.email_id}`);
  assert.equal(letter.subject, 'Fwd: Учебники на новый учебный год');
  assert.match(
    letter.body_text,
    /^Тамара Ивановна, к оплате\.[\s\S]*---------- Пересылаемое сообщение ----------\nОт: Дарья Егорова, «Книжный двор» <d\.egorova@knizhny-dvor\.ru>/,
  );
  assert.equal(
    (
      await server.api(`/api/emails/${source.id}/forward`, {
        method: 'POST',
        form: form({ to: '' }),
      })
    ).status,
    422,
  );
});

test('a reset brings back the starting mailbox and forgets what was sent', async () => {
  const many = await server.ok('/api/_test/emails', {
    method: 'POST',
    body: {
      letters: [
        { from_addr: 'a@example.ru', subject: 'Один' },
        { from_addr: 'b@example.ru', subject: 'Два' },
      ],
    },
  });
  assert.deepEqual(
    many.map((l) => l.subject),
    ['Один', 'Два'],
  );
  assert.equal(
    (
      await server.api('/api/_test/emails', {
        method: 'POST',
        body: { letters: [{ from_addr: 'a@example.ru' }, { from_addr: 'нет' }] },
      })
    ).status,
    422,
  );
  assert.ok((await sent()).length > 0);
  await server.ok('/api/_test/reset', { method: 'POST' });
  assert.deepEqual(await sent(), []);
  const letters = await server.ok('/api/emails?threaded=false&limit=500&kind=all');
  assert.ok(!letters.some((l) => l.direction === 'sent' && l.subject === 'Смета'));
  assert.ok(!letters.some((l) => l.subject === 'Один'));
});
