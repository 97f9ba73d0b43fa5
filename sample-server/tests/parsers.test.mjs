import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { parseMultipart } from '../lib/multipart.mjs';
import { parseWhen } from '../lib/when.mjs';

describe('moments in words', () => {
  // Wednesday 11 June 2025, 14:20 local time.
  const now = new Date(2025, 5, 11, 14, 20).getTime();
  const local = (...parts) => new Date(...parts).getTime();
  const cases = [
    ['через час', local(2025, 5, 11, 15, 20)],
    ['через 2 часа', local(2025, 5, 11, 16, 20)],
    ['через пять минут', local(2025, 5, 11, 14, 25)],
    ['через полчаса', local(2025, 5, 11, 14, 50)],
    ['сегодня вечером', local(2025, 5, 11, 19)],
    ['завтра утром', local(2025, 5, 12, 9)],
    ['послезавтра в 11:00', local(2025, 5, 13, 11)],
    ['в понедельник', local(2025, 5, 16, 9)],
    ['в среду', local(2025, 5, 18, 9)],
    ['к среде, 15:00', local(2025, 5, 18, 15)],
    ['на следующей неделе', local(2025, 5, 16, 9)],
    ['до конца месяца', local(2025, 5, 30, 9)],
    ['24 сентября в 15:30', local(2025, 8, 24, 15, 30)],
    ['12.09', local(2025, 8, 12, 9)],
    ['15 января', local(2026, 0, 15, 9)],
    ['в 16', local(2025, 5, 11, 16)],
    ['к 9', local(2025, 5, 12, 9)],
    ['31 февраля', null],
    ['когда-нибудь', null],
    ['', null],
  ];
  for (const [words, expected] of cases) {
    test(words || '(empty)', () => assert.equal(parseWhen(words, now), expected));
  }
});

describe('multipart bodies', () => {
  const boundary = 'XyZ';
  const body = (parts, end = `--${boundary}--\r\n`) =>
    Buffer.concat([
      ...parts.map((p) => Buffer.from(`--${boundary}\r\n${p}`, 'latin1')),
      Buffer.from(end),
    ]);

  test('text fields and a binary file with CRLF and the boundary text inside', () => {
    const binary = Buffer.from([0x00, 0x0d, 0x0a, 0x2d, 0x2d, 0x58, 0xff]);
    const raw = Buffer.concat([
      Buffer.from(`--${boundary}\r\nContent-Disposition: form-data; name="subject"\r\n\r\n`),
      Buffer.from('Тема письма', 'utf8'),
      Buffer.from(
        `\r\n--${boundary}\r\nContent-Disposition: form-data; name="uploads"; filename="`,
      ),
      Buffer.from('Смета %22итог%22.bin', 'utf8'),
      Buffer.from('"\r\nContent-Type: application/octet-stream\r\n\r\n'),
      binary,
      Buffer.from(`\r\n--${boundary}--\r\n`),
    ]);
    const { fields, files } = parseMultipart(raw, `multipart/form-data; boundary=${boundary}`);
    assert.equal(fields.subject, 'Тема письма');
    assert.equal(files[0].filename, 'Смета "итог".bin');
    assert.deepEqual(files[0].bytes, binary);
  });

  test('broken bodies are refused', () => {
    const type = `multipart/form-data; boundary="${boundary}"`;
    const broken = [
      body(['Content-Disposition: form-data; name="a"\r\n\r\nvalue'], ''),
      body(['Content-Disposition: form-data\r\n\r\nvalue\r\n']),
      body(['no header line\r\n\r\nvalue\r\n']),
      Buffer.from('nothing here'),
    ];
    for (const raw of broken)
      assert.throws(
        () => parseMultipart(raw, type),
        (e) => e.status === 400,
      );
    assert.throws(
      () => parseMultipart(Buffer.alloc(0), 'application/json'),
      (e) => e.status === 415,
    );
  });
});
