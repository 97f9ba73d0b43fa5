import { describe, expect, it } from 'vitest';
import { parseCaseStats, parseIncoming, parsePairs } from './cases';

const SHAPE = 'Сервер прислал обращения в неожиданном виде';

describe('reading the case answers', () => {
  it.each([
    ['incoming: not a list', () => parseIncoming({ items: [] })],
    ['pairs: not a list', () => parsePairs('[]')],
    ['figures: a list', () => parseCaseStats([1, 2])],
  ])('refuses %s', (_name, read) => {
    expect(read).toThrow(SHAPE);
  });

  it('leaves out the rows it cannot use and keeps the others', () => {
    const rows = [null, { subject: 'Без id' }, { id: 'r1', subject: 'Тема' }];
    expect(parseIncoming(rows).map((r) => r.id)).toEqual(['r1']);
    expect(
      parsePairs([{ subject: 'Тема', hidden: true }, { source_email_id: 'p1' }]).map(
        (p) => p.source_email_id,
      ),
    ).toEqual(['p1']);
  });

  it('reads odd fields as empty and keeps only address texts among the sources', () => {
    expect(
      parseCaseStats({ incoming: -4, usable: '7', total: 9, sources: ['info@a.ru', 5, ''] }),
    ).toEqual({
      incoming: 0,
      usable: 0,
      total: 9,
      hidden: 0,
      sources: ['info@a.ru'],
      minReplyChars: 0,
    });
    expect(parseIncoming([{ id: 12, subject: null, paired: 'да', preview: 3 }])[0]).toEqual({
      id: '12',
      subject: '',
      paired: false,
      received_at: null,
      from_addr: '',
      preview: '',
      unread: false,
    });
    expect(parsePairs([{ source_email_id: 'a1', reply_length: -1, hidden: 1 }])[0]).toMatchObject({
      reply_length: 0,
      hidden: false,
    });
  });
});
