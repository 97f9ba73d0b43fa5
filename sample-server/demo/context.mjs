// What the owner has told the assistant at start: context items, the
// playbook for drafts, sample letters and the style profile.
import { stableId } from '../lib/ids.mjs';
import { DAY } from '../lib/time.mjs';

export const DEFAULT_PLAYBOOK = `# Методичка для черновиков

## 1. Регистры тона
- Родителям: тепло и по делу, обращение по имени и отчеству.
- Управлению образования: официально, со ссылкой на документ.
- Коллегам: коротко, на «вы», без канцелярита.

## 2. Структура письма
1. Приветствие.
2. Ответ по существу в первом абзаце.
3. Что нужно сделать адресату и к какому сроку.
4. Подпись.

## 3. **Конфиденциальность**
- Не пересылать персональные данные детей третьим лицам.
- Оценки и характеристики — только родителям ученика.

## 4. Юридические правила
- Ссылаться на 273-ФЗ «Об образовании» и локальные акты гимназии.
- Не обещать то, что решает педсовет или директор.

### Примечание
Методичку можно дополнять: заголовки второго уровня попадают в оглавление.
`;

export const DEMO_PLAYBOOK = DEFAULT_PLAYBOOK.replace(
  '- Коллегам: коротко, на «вы», без канцелярита.',
  '- Коллегам: коротко, на «вы», без канцелярита.\n- Поставщикам: строго, с номером договора.',
);

export const demoContextItems = (start) => [
  {
    id: stableId('context', 1),
    kind: 'rule',
    text: 'Сроки по ГИА согласовываю только после приказа управления образования.',
    enabled: true,
  },
  {
    id: stableId('context', 2),
    kind: 'rule',
    text: 'Сложные жалобы родителей передаю директору, Андрею Викторовичу.',
    enabled: true,
  },
  {
    id: stableId('context', 3),
    kind: 'fact',
    text: 'Ремонт актового зала идёт до конца месяца: собрания проводим в кабинете 204.',
    enabled: true,
    valid_until: new Date(start + 20 * DAY).toISOString().slice(0, 10),
  },
];

/** Rules and facts the local model finds in recent sent letters. */
export function demoSuggestions(mailbox, start) {
  const sent = mailbox
    .all()
    .filter((l) => l.direction === 'sent' && l.kind === 'personal')
    .sort((a, b) => b.sent_at - a.sent_at);
  return [
    {
      kind: 'rule',
      text: 'Отвечать родителям в течение одного рабочего дня, даже если ответ промежуточный.',
      source_email_id: sent[0]?.id ?? null,
      confidence: 0.82,
    },
    {
      kind: 'fact',
      text: 'Олимпиада по математике переносится на следующую пятницу.',
      valid_until: new Date(start + 10 * DAY).toISOString().slice(0, 10),
      source_email_id: sent[1]?.id ?? null,
      confidence: 0.74,
    },
    {
      kind: 'rule',
      text: 'Сложные жалобы родителей передаю директору, Андрею Викторовичу.',
      source_email_id: sent[2]?.id ?? null,
      confidence: 0.68,
    },
  ];
}

export const demoStyleProfile = () => ({
  summary:
    'Пишет сдержанно и доброжелательно: обращение по имени и отчеству, ответ в первом абзаце, ' +
    'в конце — что сделать и к какому сроку. Избегает канцелярита, благодарит за письмо, ' +
    'подписывается «Е. С. Морозова».',
  built_from_count: 180,
});

const SAMPLES = [
  ['full_letter', 'Добрый день, Ирина Павловна! Благодарю за письмо…'],
  ['full_letter', 'Уважаемые родители! Напоминаем о собрании…'],
  ['full_letter', 'Здравствуйте, Олег Николаевич! Направляю график…'],
  ['greeting', 'Добрый день, {имя отчество}!'],
  ['greeting', 'Здравствуйте, уважаемые коллеги!'],
  ['opening', 'Спасибо, что сообщили заранее.'],
  ['opening', 'Отвечаю на ваш вопрос о расписании.'],
  [
    'refusal_framing',
    'К сожалению, перенести экзамен гимназия не вправе: сроки утверждает управление.',
  ],
  ['action_request', 'Прошу до пятницы прислать заявление на имя директора.'],
  ['action_request', 'Пожалуйста, подтвердите участие ответным письмом.'],
  ['regulatory_citation', 'Согласно ст. 58 273-ФЗ «Об образовании в РФ»…'],
  ['closing', 'Если останутся вопросы — пишите, отвечу.'],
  ['closing', 'Хорошего дня!'],
  ['signature', 'С уважением, Е. С. Морозова, заместитель директора по УР'],
  ['legal_note', 'Персональные данные учеников не пересылаем без согласия родителей.'],
  ['style_note', 'Без восклицательных знаков в официальных письмах.'],
];

export const demoExemplars = () =>
  SAMPLES.map(([type, text], i) => ({ id: `demo-${i + 1}`, type, text }));
