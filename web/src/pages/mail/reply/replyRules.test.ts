import { describe, expect, it } from 'vitest';
import type { Letter } from '../mailTypes';
import {
  activityText,
  offersReplyAll,
  prepareRequest,
  preparationDetails,
  replyRecipients,
  triageTone,
} from './replyRules';

const letter = (patch: Partial<Letter> = {}): Letter =>
  ({ id: '1', from_addr: 'Olga@Corp.ru', direction: 'inbound', ...patch }) as Letter;

describe('reply recipients', () => {
  it.each([
    ['no reply-all data', null, false],
    ['only the sender', { to: ['a@b.ru'], cc: [] }, false],
    ['two recipients', { to: ['a@b.ru', 'c@d.ru'], cc: [] }, true],
    ['a copy', { to: ['a@b.ru'], cc: ['c@d.ru'] }, true],
    ['copy but nobody to answer', { to: [], cc: ['c@d.ru'] }, false],
  ])('%s', (_name, replyAll, offered) => {
    expect(offersReplyAll(letter({ reply_all: replyAll }))).toBe(offered);
  });

  it('answers the sender alone or everyone', () => {
    const l = letter({ reply_all: { to: ['olga@corp.ru', 'p@corp.ru'], cc: ['x@y.ru'] } });
    expect(replyRecipients(l, false)).toEqual({ to: ['olga@corp.ru'], cc: [] });
    expect(replyRecipients(l, true)).toEqual({ to: ['olga@corp.ru', 'p@corp.ru'], cc: ['x@y.ru'] });
  });
});

describe('preparing a reply', () => {
  const cases: [string, Parameters<typeof prepareRequest>, string, boolean, string | null][] = [
    ['plain AI answer', ['ai', '', letter()], 'ai', false, null],
    [
      'AI answer still carries the instruction',
      ['ai', ' да ', letter()],
      'ai_instruction',
      false,
      'да',
    ],
    ['case answer', ['case', '  ', letter()], 'ai_case', true, null],
    ['case answer with instruction', ['case', 'x', letter()], 'ai_instruction', true, 'x'],
    ['instruction on a plain letter', ['instruction', 'x', letter()], 'ai_instruction', false, 'x'],
    [
      'instruction on a case letter',
      ['instruction', 'x', letter({ is_case_source: true })],
      'ai_instruction',
      true,
      'x',
    ],
    [
      'regenerate on a case letter',
      ['regenerate', '', letter({ is_case_source: true })],
      'ai',
      true,
      null,
    ],
    ['AI on a case letter', ['ai', '', letter({ is_case_source: true })], 'ai', false, null],
  ];
  it.each(cases)('%s', (_name, args, mode, useCases, instruction) => {
    expect(prepareRequest(...args)).toEqual({ mode, body: { instruction, use_cases: useCases } });
  });

  it('tells what the model is busy with', () => {
    expect(activityText('email_reindex')).toBe(
      'Модель занята индексацией писем. Ваш ответ в очереди.',
    );
    expect(activityText('chat')).toBe('Готовлю ответ…');
    expect(activityText(null)).toBe('Готовлю ответ…');
  });
});

describe('preparation details', () => {
  const line = (meta: Record<string, unknown>) =>
    preparationDetails(meta)
      .map((part) => `${part.text}${part.value ?? ''}`)
      .join(' · ');

  it('lists every source in order', () => {
    expect(
      line({
        signed_as: 'Иван Петров',
        model: 'qwen-14b',
        adapter: 'style-v3',
        used_forwarded: true,
        attachments_used: 2,
        cases: [{}, {}, {}],
        used_instructions: true,
        lessons_used: 4,
        used_history: true,
        thread_size: 5,
        corpus_examples: 6,
        similar_replies: 2,
        style_examples: 9,
        used_profile: true,
        used_about: true,
      }),
    ).toBe(
      'От имени: Иван Петров · qwen-14b · мой стиль · по тексту обращения · Вложений: 2 · Обращений: 3 · по методичке · Выводов из правок: 4 · Писем в переписке: 5 · Образцов из корпуса: 6 · Похожих писем с моими ответами: 2 · в твоём стиле',
    );
  });

  it('names what was missing', () => {
    expect(line({ used_instructions: false, style_examples: 3, used_profile: false })).toBe(
      'без методички · Образцов стиля: 3 · без профиля стиля · роль не задана',
    );
    expect(preparationDetails(null)).toEqual([]);
  });
});

describe('triage badge', () => {
  it.each([
    ['ЭСКАЛАЦИЯ: директору', 'danger'],
    ['на проверку', 'priority'],
    ['ОТВЕТ НЕ НУЖЕН', 'plain'],
    ['ОТВЕТИТЬ', 'success'],
    [null, 'success'],
  ])('%s', (action, tone) => {
    expect(triageTone(action)).toBe(tone);
  });
});
