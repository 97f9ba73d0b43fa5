import { describe, expect, test } from 'vitest';
import type { Model } from '@/api/resources/models';
import { providerOf } from '@/api/resources/models';
import { applyEvent, type ThreadMessage } from './answer';
import { addFiles, fileBadge, MAX_FILE_BYTES, messageText } from './files';
import { isCloudModel, modelGroups } from './models';

const file = (name: string, size = 10, type = 'text/plain') => ({ name, size, type });

describe('files', () => {
  test.each([
    ['six at once keep the first five', [], 6, 5, 'К сообщению можно приложить не больше 5 файлов'],
    ['a sixth after five is refused', 5, 1, 5, 'К сообщению можно приложить не больше 5 файлов'],
    ['five in two goes are all taken', 3, 2, 5, null],
  ])('%s', (_, before, added, count, error) => {
    const current = Array.from({ length: Number(before) || 0 }, (_, i) => file(`old-${i}.txt`));
    const incoming = Array.from({ length: added }, (_, i) => file(`new-${i}.txt`));
    const result = addFiles(current, incoming);
    expect(result.files).toHaveLength(count);
    expect(result.files.slice(0, current.length)).toEqual(current);
    expect(result.error).toBe(error);
  });

  test('a file over 10 MB is refused by name; exactly 10 MB and repeats by name and size', () => {
    const result = addFiles(
      [file('a.txt', 5)],
      [
        file('big.pdf', MAX_FILE_BYTES + 1),
        file('exact.pdf', MAX_FILE_BYTES),
        file('a.txt', 5),
        file('a.txt', 6),
      ],
    );
    expect(result.files.map((f) => [f.name, f.size])).toEqual([
      ['a.txt', 5],
      ['exact.pdf', MAX_FILE_BYTES],
      ['a.txt', 6],
    ]);
    expect(result.error).toBe('Файл «big.pdf» больше 10 МБ');
  });

  test.each([
    [{ name: 'photo.heic', type: 'image/heic' }, 'IMG'],
    [{ name: 'scan', content_type: 'image/png' }, 'IMG'],
    [{ name: 'report.docx', type: 'application/vnd.openxmlformats' }, 'DOCX'],
    [{ name: 'data.json', type: '' }, 'JSON'],
    [{ name: 'archive.backup', type: '' }, 'BACK'],
    [{ name: 'README', type: '' }, 'FILE'],
    [{ name: '.env', type: '' }, 'FILE'],
  ])('badge of %o is %s', (described, badge) => {
    expect(fileBadge(described)).toBe(badge);
  });

  test.each([
    ['  вопрос  ', 0, 'вопрос'],
    ['   ', 2, 'Посмотри приложенные файлы.'],
    ['', 0, ''],
    [' и это ', 1, 'и это'],
  ])('message text of %j with %i files is %j', (typed, files, sent) => {
    expect(messageText(typed, files)).toBe(sent);
  });
});

describe('models', () => {
  const models: Model[] = [
    { name: 'qwen2.5:14b', display_name: 'Qwen 14B', provider: 'local' },
    { name: 'llama3.1:8b', display_name: 'Llama 8B', provider: 'local' },
    { name: 'polza::deepseek', display_name: 'DeepSeek', provider: 'polza' },
    { name: 'openrouter::claude', display_name: 'Claude', provider: 'openrouter' },
    { name: 'odd-name', display_name: 'Odd', provider: 'openrouter' },
  ];

  test('chat mode groups every model by provider, local first', () => {
    expect(
      modelGroups(models, 'chat', 'qwen2.5:14b').map((g) => [g.label, g.models.map((m) => m.name)]),
    ).toEqual([
      ['На этом Mac', ['qwen2.5:14b', 'llama3.1:8b']],
      ['OpenRouter · облако', ['openrouter::claude', 'odd-name']],
      ['Polza.ai · облако', ['polza::deepseek']],
    ]);
  });

  test('other modes offer only local models, but keep the session’s own model', () => {
    const groups = modelGroups(models, 'email_rag', 'openrouter::some-model');
    expect(groups.map((g) => [g.provider, g.models.map((m) => m.name)])).toEqual([
      ['local', ['qwen2.5:14b', 'llama3.1:8b']],
      ['openrouter', ['openrouter::some-model']],
    ]);
  });

  test.each([
    ['qwen2.5:14b', 'local', false],
    ['odd-name', 'openrouter', true],
    ['openrouter::some-model', 'openrouter', true],
    ['polza::x', 'polza', true],
    ['mistral:7b', 'local', false],
    ['::broken', 'local', false],
    [null, 'local', false],
  ])('%s comes from %s (cloud: %s)', (name, provider, cloud) => {
    if (name !== null) expect(providerOf(name, models)).toBe(provider);
    expect(isCloudModel(name, models)).toBe(cloud);
  });
});

describe('stream events', () => {
  const pending = (): ThreadMessage => ({
    id: 'pending-1',
    role: 'assistant',
    content: '',
    created_at: null,
    attachments: [],
    sources: [],
    artifact: null,
    streaming: true,
    status: null,
    error: null,
  });

  test('a status shows until the first delta; deltas append; sources and artifact are kept', () => {
    const answer = pending();
    const steps: [unknown, string | null | undefined, string][] = [
      [{ status: 'Ищу в почте…' }, 'Ищу в почте…', ''],
      [{ status: 'Читаю письма…', unknown_field: 1 }, 'Читаю письма…', ''],
      [{ delta: 'При' }, null, 'При'],
      [{ delta: 'вет', sources: [{ number: 1, email_id: 'ab-1' }, 'junk'] }, null, 'Привет'],
      [
        { artifact: { kind: 'draft', to: 'a@b.c', subject: 'Тема', body: 'Текст' } },
        null,
        'Привет',
      ],
    ];
    for (const [event, status, content] of steps) {
      expect(applyEvent(answer, event)).toBeNull();
      expect(answer.status).toBe(status);
      expect(answer.content).toBe(content);
    }
    expect(answer.sources).toEqual([
      { number: 1, email_id: 'ab-1', subject: null, sender: null, date: null },
    ]);
    expect(answer.artifact).toMatchObject({ kind: 'draft', to: 'a@b.c', body: 'Текст' });
  });

  test.each([
    ['a number', 42],
    ['an array', [{ delta: 'x' }]],
    ['a delta that is not text', { delta: 5 }],
    ['sources that are not a list', { sources: 'no' }],
  ])('%s is reported and changes no text', (_, event) => {
    const answer = pending();
    answer.content = 'Уже получено';
    expect(applyEvent(answer, event)).toBe('shape');
    expect(answer.content).toBe('Уже получено');
  });

  test('an error event is kept as text, also when it is not a string', () => {
    const answer = pending();
    applyEvent(answer, { error: 'Модель упала' });
    expect(answer.error).toBe('Модель упала');
    applyEvent(answer, { error: { code: 7 } });
    expect(answer.error).toBe('{"code":7}');
  });
});
