import { describe, expect, it } from 'vitest';
import { composeForm, forwardForm, replyForm } from './sendForm';

const entries = (form: FormData) =>
  [...form.entries()].map(([key, value]) => [key, typeof value === 'string' ? value : value.name]);

describe('sending forms', () => {
  it('joins recipients, trims the subject and adds one upload per file', () => {
    const form = composeForm({
      to: ['a@b.ru', 'c@d.ru'],
      cc: [],
      subject: '  Счёт  ',
      body: 'Текст',
      bodyHtml: null,
      files: [new File(['1'], 'a.pdf'), new File(['2'], 'b.png')],
    });
    expect(entries(form)).toEqual([
      ['to', 'a@b.ru,c@d.ru'],
      ['cc', ''],
      ['subject', 'Счёт'],
      ['body', 'Текст'],
      ['uploads', 'a.pdf'],
      ['uploads', 'b.png'],
    ]);
  });

  it('asks to learn from edits only for a prepared reply with the box ticked', () => {
    const base = { to: ['a@b.ru'], cc: ['c@d.ru'], body: 'b', bodyHtml: '<b>b</b>', files: [] };
    const manual = replyForm({ ...base, generated: null, remember: true });
    expect(manual.get('remember')).toBe('false');
    expect(manual.has('generated')).toBe(false);
    const prepared = replyForm({ ...base, generated: 'draft', remember: true });
    expect(prepared.get('remember')).toBe('true');
    expect(prepared.get('generated')).toBe('draft');
    expect(prepared.get('body_html')).toBe('<b>b</b>');
    expect(replyForm({ ...base, generated: 'draft', remember: false }).get('remember')).toBe(
      'false',
    );
  });

  it('forwards with or without the files', () => {
    const form = forwardForm({ to: ['a@b.ru'], note: '', noteHtml: null, withAttachments: false });
    expect(entries(form)).toEqual([
      ['to', 'a@b.ru'],
      ['note', ''],
      ['with_attachments', 'false'],
    ]);
  });
});
