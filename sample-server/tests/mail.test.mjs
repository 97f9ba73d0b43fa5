import assert from 'node:assert/strict';
import { inflateSync } from 'node:zlib';
import { describe, test } from 'node:test';
import { crc32 } from '../demo/files.mjs';
import { useServer } from './helpers.mjs';

const server = useServer();
const all = (query = '') => server.ok(`/api/emails?threaded=false&limit=500${query}`);
const letterWith = async (predicate, query = '') => {
  for (const item of await all(query)) {
    const letter = await server.ok(`/api/emails/${item.id}`);
    if (predicate(letter)) return letter;
  }
  throw new Error('no such letter');
};

test('the mailbox is worth testing on', async () => {
  const letters = [...(await all()), ...(await all('&offset=500'))];
  assert.ok(letters.length >= 300, `${letters.length} letters`);
  const kinds = new Set(letters.map((l) => l.kind));
  for (const kind of ['personal', 'bulk', 'automated', 'calendar', 'spam'])
    assert.ok(kinds.has(kind), kind);
  assert.ok(letters.some((l) => l.unread) && letters.some((l) => l.answered));
  const longest = letters.reduce((a, b) => (b.thread_size > a.thread_size ? b : a));
  assert.equal(longest.thread_size, 12);
  const thread = await server.ok(`/api/emails/${longest.id}/thread?metadata_only=true`);
  assert.deepEqual(new Set(thread.map((i) => i.direction)), new Set(['inbound', 'sent']));
  assert.ok(
    thread.every((item, i) => i === 0 || item.sent_at >= thread[i - 1].sent_at),
    'oldest first',
  );
  assert.equal(thread.filter((i) => i.current).length, 1);
  const full = await Promise.all(
    letters.slice(0, 400).map((l) => server.ok(`/api/emails/${l.id}`)),
  );
  const html = full.filter((l) => l.body_html);
  assert.ok(
    html.some((l) => /<table\b[^>]*\bborder\s*=\s*["']?[1-9]/i.test(l.body_html)),
    'a bordered table',
  );
  assert.ok(
    html.some((l) => /<(tr|td|th)\b[^>]*background(-color)?\s*:/i.test(l.body_html)),
    'a styled table',
  );
  assert.ok(
    html.some((l) => /src="cid:/.test(l.body_html)),
    'inline images',
  );
  assert.ok(
    full.some((l) => l.quote_offset !== null),
    'quotes',
  );
  assert.ok(
    html.some(
      (l) =>
        /<script/i.test(l.body_html) && /onerror=/i.test(html.map((h) => h.body_html).join('')),
    ),
    'hostile HTML',
  );
  assert.ok(
    full.some(
      (l) => !l.from_name && l.subject === '' && l.body_text === null && l.body_html === null,
    ),
    'a letter with nothing in it',
  );
  const types = new Set(
    full.flatMap((l) => l.attachment_meta.map((a) => a.content_type.split(';')[0])),
  );
  for (const type of [
    'application/pdf',
    'image/png',
    'text/csv',
    'text/plain',
    'text/calendar',
    'audio/wav',
    'application/zip',
  ])
    assert.ok(types.has(type), type);
});

describe('lists', () => {
  test('filters combine, and the unread count agrees with the unread list', async () => {
    const personal = await all('&kind=personal&direction=inbound');
    assert.ok(
      personal.length && personal.every((l) => l.kind === 'personal' && l.direction === 'inbound'),
    );
    const noise = await all('&kind=noise');
    assert.ok(noise.length && noise.every((l) => l.kind !== 'personal'));
    const unread = await all('&kind=personal&direction=inbound&unread=true');
    assert.ok(unread.every((l) => l.unread && !l.flags.includes('\\Seen')));
    const { unread: count } = await server.ok(
      '/api/emails/unread-count?kind=personal&direction=inbound',
    );
    assert.equal(count, unread.length);
    const folder = await all('&folder=Spam');
    assert.ok(folder.length && folder.every((l) => l.folder === 'Spam'));
  });

  test('threaded lists show one row per thread, pages do not overlap, search finds words in bodies', async () => {
    const threaded = await server.ok('/api/emails?kind=personal&limit=500');
    assert.equal(new Set(threaded.map((l) => l.thread_id)).size, threaded.length);
    const first = await server.ok('/api/emails?kind=all&limit=100');
    const second = await server.ok('/api/emails?kind=all&limit=100&offset=100');
    assert.equal(first.length, 100);
    assert.ok(!second.some((l) => first.some((f) => f.id === l.id)));
    const found = await server.ok(
      `/api/emails?threaded=false&q=${encodeURIComponent('кейтерингом')}`,
    );
    assert.ok(found.length >= 1 && found.every((l) => l.subject.includes('Выпускной')));
    for (const query of ['limit=0', 'limit=abc', 'kind=robots', 'unread=maybe', 'offset=-1']) {
      assert.equal((await server.api(`/api/emails?${query}`)).status, 422, query);
    }
  });
});

describe('marks', () => {
  test('read, unread and delete change the letter, its thread and the lists', async () => {
    const [row] = await all('&kind=personal&direction=inbound&unread=true');
    await server.ok(`/api/emails/${row.id}/seen`, { method: 'POST', body: { seen: true } });
    let letter = await server.ok(`/api/emails/${row.id}`);
    assert.ok(letter.flags.includes('\\Seen') && !letter.unread);
    await server.ok(`/api/emails/${row.id}/seen`, { method: 'POST', body: { seen: false } });
    letter = await server.ok(`/api/emails/${row.id}`);
    assert.ok(!letter.flags.includes('\\Seen') && letter.thread_unread);

    await server.ok(`/api/emails/${row.id}/delete`, { method: 'POST' });
    assert.ok(!(await all()).some((l) => l.id === row.id));
    assert.equal((await server.ok(`/api/emails/${row.id}`)).deleted, true);
    const thread = await server.ok(`/api/emails/${row.id}/thread?metadata_only=true`);
    assert.equal(thread.find((i) => i.id === row.id).deleted, true);
    assert.equal(
      (
        await server.api('/api/emails/ffffffff-0000-5000-8000-000000000000/seen', {
          method: 'POST',
          body: { seen: true },
        })
      ).status,
      404,
    );
  });

  test('reading all marks only the chosen folder and kind', async () => {
    const before = (await server.ok('/api/emails/unread-count?folder=INBOX&kind=personal')).unread;
    const spamBefore = (await server.ok('/api/emails/unread-count?folder=Spam')).unread;
    assert.ok(before > 0 && spamBefore > 0);
    const done = await server.ok('/api/emails/seen-all', {
      method: 'POST',
      body: { folder: 'INBOX', kind: 'personal', direction: null },
    });
    assert.equal(done.updated, before);
    assert.equal(
      (await server.ok('/api/emails/unread-count?folder=INBOX&kind=personal')).unread,
      0,
    );
    assert.equal((await server.ok('/api/emails/unread-count?folder=Spam')).unread, spamBefore);
  });
});

describe('files', () => {
  test('a PDF attachment downloads as a well-formed PDF under its own name', async () => {
    const letter = await letterWith((l) =>
      l.attachment_meta.some(
        (a) => a.content_type === 'application/pdf' && a.filename === 'Смета выпускного.pdf',
      ),
    );
    const position = letter.attachment_meta.findIndex((a) => a.filename === 'Смета выпускного.pdf');
    const res = await server.api(`/api/emails/${letter.id}/attachments/${position}/file`);
    assert.equal(res.headers.get('content-type'), 'application/pdf');
    assert.match(
      res.headers.get('content-disposition'),
      /filename\*=UTF-8''%D0%A1%D0%BC%D0%B5%D1%82%D0%B0/,
    );
    const pdf = res.body.toString('latin1');
    assert.ok(pdf.startsWith('%PDF-1.4'));
    // Every object offset in the cross-reference table points at that object.
    const xref = Number(/startxref\n(\d+)/.exec(pdf)[1]);
    const offsets = pdf
      .slice(xref)
      .match(/^\d{10} 00000 n $/gm)
      .map((l) => Number(l.slice(0, 10)));
    offsets.forEach((offset, i) => assert.ok(pdf.startsWith(`${i + 1} 0 obj`, offset)));
    assert.equal(res.body.length, letter.attachment_meta[position].size);
    assert.equal((await server.api(`/api/emails/${letter.id}/attachments/9/file`)).status, 404);
  });

  test('inline pictures are valid PNG files; unknown content ids are 404', async () => {
    const letter = await letterWith((l) => /cid:hall-photo@fedorov/.test(l.body_html ?? ''));
    for (const cid of ['hall-photo@fedorov', '<hall-photo@fedorov>']) {
      const res = await server.api(`/api/emails/${letter.id}/inline/${encodeURIComponent(cid)}`);
      assert.equal(res.headers.get('content-type'), 'image/png');
      const png = res.body;
      const chunks = [];
      for (let o = 8; o < png.length;) {
        const length = png.readUInt32BE(o);
        const type = png.subarray(o + 4, o + 8).toString('latin1');
        assert.equal(
          png.readUInt32BE(o + 8 + length),
          crc32(png.subarray(o + 4, o + 8 + length)),
          `${type} checksum`,
        );
        chunks.push([type, png.subarray(o + 8, o + 8 + length)]);
        o += 12 + length;
      }
      const [, header] = chunks[0];
      const width = header.readUInt32BE(0);
      const height = header.readUInt32BE(4);
      const data = inflateSync(
        Buffer.concat(chunks.filter(([t]) => t === 'IDAT').map(([, d]) => d)),
      );
      assert.equal(data.length, (width * 3 + 1) * height);
    }
    const missing = await letterWith((l) => /cid:award-photo@gimn12/.test(l.body_html ?? ''));
    assert.equal(
      (
        await server.api(
          `/api/emails/${missing.id}/inline/${encodeURIComponent('award-photo@gimn12')}`,
        )
      ).status,
      404,
    );
  });

  test('reading files settles every state: read, no text, unsupported, broken', async () => {
    const letter = await letterWith((l) =>
      l.attachment_meta.some((a) => a.filename === 'Договор поставки.pdf'),
    );
    assert.ok(
      (await server.ok(`/api/emails/${letter.id}/attachments`)).every(
        (a) => a.status === 'pending',
      ),
    );
    const read = await server.ok(`/api/emails/${letter.id}/attachments/read`, { method: 'POST' });
    assert.deepEqual(
      read.map((a) => a.status),
      ['ok', 'error'],
    );
    assert.match(read[1].error, /повреждён/);
    const voice = await letterWith((l) =>
      l.attachment_meta.some((a) => a.content_type === 'audio/wav'),
    );
    assert.deepEqual(
      (await server.ok(`/api/emails/${voice.id}/attachments/read`, { method: 'POST' })).map(
        (a) => a.status,
      ),
      ['unsupported'],
    );
  });
});

test('quote_offset counts characters, so a quote after an emoji starts where it says', async () => {
  const letter = await letterWith((l) => (l.body_text ?? '').startsWith('Спасибо большое! 🙏'));
  const characters = [...letter.body_text];
  assert.equal(characters.slice(0, letter.quote_offset).join('').trim(), 'Спасибо большое! 🙏');
  assert.match(
    characters.slice(letter.quote_offset).join(''),
    /^\d+ [а-я]+ \d{4} г\., в \d\d:\d\d, /,
  );
  assert.equal(letter.preview, 'Спасибо большое! 🙏');
});
