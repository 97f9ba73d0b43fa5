import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { proofread } from '../mail/proofread.mjs';
import { useServer } from './helpers.mjs';

const server = useServer();
const bySubject = async (start) =>
  (await server.ok('/api/emails?threaded=false&limit=500&kind=all')).find((l) =>
    l.subject.startsWith(start),
  );

describe('summaries', () => {
  test('a letter summary reads its files and accounts for them; it is kept until forced', async () => {
    const row = await bySubject('Re: Учебники на новый учебный год');
    const letter = await server.ok(`/api/emails/${row.id}`);
    assert.ok(letter.attachment_meta.length === 2 && letter.summary === null);
    const first = await server.ok(`/api/emails/${row.id}/summary?force=false`, { method: 'POST' });
    assert.match(first.summary, /Счёт № 1187/);
    assert.deepEqual(
      first.attachments.map((a) => [a.email_id, a.status]),
      [
        [row.id, 'ok'],
        [row.id, 'error'],
      ],
    );
    assert.equal((await server.ok(`/api/emails/${row.id}`)).summary, first.summary);
    assert.deepEqual(
      (await server.ok(`/api/emails/${row.id}/attachments`)).map((a) => a.status),
      ['ok', 'error'],
    );
  });

  test('a thread summary names its span and whether the last letter is answered', async () => {
    const row = await bySubject('Re: Выпускной: площадка');
    const { summary, attachments } = await server.ok(
      `/api/emails/${row.id}/thread-summary?force=false`,
      { method: 'POST' },
    );
    assert.match(summary, /^Переписка из 12 писем \(ваших — 5\)/);
    assert.match(summary, /ещё не ответили/);
    assert.ok(attachments.length >= 5 && new Set(attachments.map((a) => a.email_id)).size >= 4);
  });
});

test('tasks are taken from a letter once, with their deadlines and source', async () => {
  const row = await bySubject('Срочно: в четверг плановая проверка');
  const created = await server.ok(`/api/emails/${row.id}/tasks`, { method: 'POST' });
  // The board already holds one task from this letter; it is not made again.
  const fromLetter = (await server.ok('/api/tasks')).filter((t) => t.source_email_id === row.id);
  assert.equal(fromLetter.length, created.length + 1);
  assert.equal(new Set(fromLetter.map((t) => t.title)).size, fromLetter.length);
  assert.ok(created.every((t) => t.source_email_id === row.id && t.source_subject === row.subject));
  const documents = created.find((t) => t.title.startsWith('Подготовить к среде'));
  assert.equal(documents.due_text, 'к среде, 15:00');
  assert.equal(new Date(documents.due_at).getHours(), 15);
  assert.deepEqual(await server.ok(`/api/emails/${row.id}/tasks`, { method: 'POST' }), []);
  const thanks = await bySubject('Спасибо Ольге Петровне');
  const none = await bySubject('Вестник образования');
  assert.deepEqual(await server.ok(`/api/emails/${none.id}/tasks`, { method: 'POST' }), []);
  assert.ok(Array.isArray(await server.ok(`/api/emails/${thanks.id}/tasks`, { method: 'POST' })));
});

describe('prepared replies', () => {
  test('a letter with a prepared reply answers it with triage and the preparation details', async () => {
    const row = await bySubject('Re: Выпускной: площадка');
    const answer = await server.ok(`/api/emails/${row.id}/draft`, {
      method: 'POST',
      body: { instruction: null, use_cases: false },
    });
    assert.match(answer.draft, /^Игорь Владимирович, добрый день!/);
    assert.match(answer.draft, /С уважением,\nЕлена Сергеевна$/);
    assert.equal(answer.triage.action, 'ОТВЕТИТЬ ДО ЗАВТРА');
    for (const key of ['summary', 'deadline', 'checks', 'recipients', 'decision'])
      assert.ok(key in answer.triage, key);
    assert.deepEqual(
      [answer.used_history, answer.thread_size, answer.similar_replies > 0],
      [true, 12, true],
    );
    assert.equal(typeof answer.model, 'string');
    assert.equal((await server.ok(`/api/emails/${row.id}`)).triage.action, 'ОТВЕТИТЬ ДО ЗАВТРА');
  });

  test('an instruction shapes the reply, addressed by name and patronymic', async () => {
    const row = await bySubject('Срочно: в четверг плановая проверка');
    const { draft } = await server.ok(`/api/emails/${row.id}/draft`, {
      method: 'POST',
      body: { instruction: 'согласиться и назначить встречу в среду', use_cases: false },
    });
    assert.match(
      draft,
      /^Добрый день, Андрей Николаевич!\n\nЯ согласна с вашим предложением\. Предлагаю встретиться в среду/,
    );
  });

  test('a request forwarded from the shared mailbox is answered to its author', async () => {
    const row = await bySubject('Fwd: Оценка за контрольную');
    const letter = await server.ok(`/api/emails/${row.id}`);
    assert.equal(letter.is_case_source, true);
    assert.deepEqual(letter.reply_all, { to: ['m.orlov.zar@gmail.com'], cc: [] });
    const answer = await server.ok(`/api/emails/${row.id}/draft`, {
      method: 'POST',
      body: { instruction: null, use_cases: true },
    });
    assert.deepEqual([answer.used_forwarded, answer.cases_used > 0], [true, true]);
    assert.match(answer.triage.action, /^ЭСКАЛАЦИЯ/);
    assert.match(answer.draft, /^Добрый день, Максим!/);
  });
});

describe('proofreading', () => {
  const cases = [
    ['Добрый день Игорь!', 'Добрый день, Игорь!', 'Пунктуация'],
    ['Извените за задержку.', 'Извините за задержку.', 'Орфография'],
    ['Я думаю что успеем.', 'Я думаю, что успеем.', 'Пунктуация'],
    ['Потому что успеем.', 'Потому что успеем.', null],
    ['Пришлю смету ,и договор.', 'Пришлю смету, и договор.', 'Пробелы'],
    ['Всё будет.Пришлю завтра.', 'Всё будет. Пришлю завтра.', 'Пробелы'],
    ['В течении недели  отвечу.', 'В течение недели отвечу.', 'Орфография'],
  ];
  for (const [body, corrected, kind] of cases) {
    test(body, () => {
      const result = proofread(body);
      assert.equal(result.corrected, corrected);
      assert.equal(result.issues[0]?.kind ?? null, kind);
      for (const issue of result.issues) assert.ok(body.includes(issue.quote), issue.quote);
    });
  }

  test('over HTTP a clean text has no issues and an empty body is refused', async () => {
    assert.deepEqual(
      await server.ok('/api/drafts/proofread', {
        method: 'POST',
        body: { body: 'Всё в порядке, спасибо.' },
      }),
      { parsed: true, issues: [], corrected: 'Всё в порядке, спасибо.' },
    );
    assert.equal(
      (await server.api('/api/drafts/proofread', { method: 'POST', body: { body: '  ' } })).status,
      422,
    );
  });
});

test('contact suggestions put people the owner wrote to first and skip spam senders', async () => {
  const contacts = await server.ok(`/api/contacts?q=${encodeURIComponent('фёд')}&limit=8`);
  assert.equal(contacts[0].address, 'igor.fedorov@mail.ru');
  assert.equal(contacts[0].mine, true);
  assert.ok(contacts[0].letters >= 10);
  const everyone = await server.ok('/api/contacts?q=&limit=50');
  assert.equal(everyone.length, 50);
  assert.ok(!everyone.some((c) => /promo-mail|bonus-club|secure-check|best-offer/.test(c.address)));
  const mineFirst = everyone.findIndex((c) => !c.mine);
  assert.ok(everyone.slice(mineFirst).every((c) => !c.mine));
});
