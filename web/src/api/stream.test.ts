import { expect, test } from 'vitest';
import { installFakeFetch, json } from '@/test/fakeServer';
import { postStream, postStreamForm } from './stream';

function chunked(parts: string[]): ReadableStream<Uint8Array> {
  const encoder = new TextEncoder();
  return new ReadableStream({
    start(controller) {
      for (const part of parts) controller.enqueue(encoder.encode(part));
      controller.close();
    },
  });
}

test('events split across chunks, CRLF breaks and non-data lines', async () => {
  // "ё" is split between two chunks at the byte level to check decoding across reads.
  const bytes = new TextEncoder().encode('data: {"text":"ёж"}\n\n');
  const net = installFakeFetch(
    () =>
      new Response(
        new ReadableStream({
          start(controller) {
            controller.enqueue(
              new TextEncoder().encode('event: token\r\ndata: {"n":1}\r\n\r\n: ping\n\nda'),
            );
            controller.enqueue(
              new TextEncoder().encode('ta: {"n":2}\ndata: not json\ndata: {"n":3}\n\n'),
            );
            controller.enqueue(bytes.slice(0, 8));
            controller.enqueue(bytes.slice(8));
            controller.enqueue(new TextEncoder().encode('data: {"done":true}'));
            controller.close();
          },
        }),
      ),
  );
  const events: unknown[] = [];
  await postStream('/api/chat/stream', { message: 'Привет' }, (event) => events.push(event));
  expect(events).toEqual([{ n: 1 }, { n: 2 }, { n: 3 }, { text: 'ёж' }, { done: true }]);
  expect(net.requests[0].method).toBe('POST');
  expect(net.requests[0].body).toBe('{"message":"Привет"}');
  expect(net.requests[0].headers.get('Content-Type')).toBe('application/json');
});

test('a form upload streams too, without a JSON content type', async () => {
  const net = installFakeFetch(() => new Response(chunked(['data: {"ok":true}\n\n'])));
  const events: unknown[] = [];
  await postStreamForm('/api/chat/upload', new FormData(), (event) => events.push(event));
  expect(events).toEqual([{ ok: true }]);
  expect(net.requests[0].headers.has('Content-Type')).toBe(false);
});

test('an error answer raises its detail', async () => {
  installFakeFetch(() => json({ detail: 'Модель не загружена' }, 503));
  await expect(postStream('/api/chat/stream', {}, () => {})).rejects.toMatchObject({
    message: 'Модель не загружена',
    status: 503,
  });
});

test('an unreadable data line is reported, and an abort ends the reading', async () => {
  let push: (text: string) => void = () => {};
  installFakeFetch(
    (request) =>
      new Response(
        new ReadableStream({
          start(controller) {
            push = (text) => controller.enqueue(new TextEncoder().encode(text));
            request.signal?.addEventListener('abort', () =>
              controller.error(new DOMException('aborted', 'AbortError')),
            );
          },
        }),
      ),
  );
  const events: unknown[] = [];
  const unreadable: string[] = [];
  const controller = new AbortController();
  const done = postStream('/api/chat/stream', {}, (event) => events.push(event), {
    signal: controller.signal,
    onUnreadable: (line) => unreadable.push(line),
  });
  await new Promise((resolve) => setTimeout(resolve, 0));
  push('data: {"delta":"а"}\n\ndata: {сломано\n\n');
  await new Promise((resolve) => setTimeout(resolve, 0));
  controller.abort();
  await expect(done).rejects.toMatchObject({ name: 'AbortError' });
  expect(events).toEqual([{ delta: 'а' }]);
  expect(unreadable).toEqual(['data: {сломано']);
});
