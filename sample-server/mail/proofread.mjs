// Spelling and punctuation check of a reply before it is sent: the common
// slips of business letters in Russian.

const MISSPELLINGS = {
  'в течении': 'в течение',
  извените: 'извините',
  пожалуйсто: 'пожалуйста',
  вообщем: 'в общем',
  'что-бы': 'чтобы',
  тоесть: 'то есть',
  'то-есть': 'то есть',
  зделать: 'сделать',
  придти: 'прийти',
  прийдёт: 'придёт',
  прийдет: 'придёт',
  будующий: 'будущий',
  будующем: 'будущем',
  сдесь: 'здесь',
  расчитывать: 'рассчитывать',
  агенство: 'агентство',
  инциндент: 'инцидент',
  прецендент: 'прецедент',
  впринципе: 'в принципе',
  'как-бы': 'как бы',
  оплотить: 'оплатить',
  скурпулёзно: 'скрупулёзно',
  подчерк: 'почерк',
  ихний: 'их',
  ложить: 'класть',
  'в следствии': 'вследствие',
  учавствовать: 'участвовать',
  обьявление: 'объявление',
  обьяснить: 'объяснить',
  подьезд: 'подъезд',
  извеняюсь: 'извините',
  пологаю: 'полагаю',
};

// Words after which "что", "чтобы" and "но" take no comma.
const NO_COMMA_BEFORE = new Set([
  'потому',
  'так',
  'то',
  'для',
  'и',
  'или',
  'а',
  'не',
  'ни',
  'чем',
  'лишь',
  'только',
  'хоть',
  'прежде',
  'тем',
  'в',
  'на',
  'о',
  'об',
  'при',
  'с',
  'из',
  'за',
  'по',
  'кроме',
  'несмотря',
  'да',
  'ещё',
  'еще',
  'все',
  'всё',
  'почти',
  'вот',
  'раз',
  'с тем',
]);

const escape = (s) => s.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
const WORD_EDGE = '(?<![А-Яа-яЁёA-Za-z-])';
const WORD_END = '(?![А-Яа-яЁёA-Za-z-])';

function keepCase(original, fix) {
  return original[0] === original[0].toUpperCase() ? fix[0].toUpperCase() + fix.slice(1) : fix;
}

function findIssues(text) {
  const issues = [];
  const push = (index, quote, fix, kind, comment) =>
    issues.push({ index, quote, fix, kind, comment });
  for (const [wrong, right] of Object.entries(MISSPELLINGS)) {
    const re = new RegExp(`${WORD_EDGE}${escape(wrong)}${WORD_END}`, 'gi');
    for (const m of text.matchAll(re))
      push(m.index, m[0], keepCase(m[0], right), 'Орфография', `Правильно: «${right}»`);
  }
  for (const m of text.matchAll(
    /^((?:Добрый (?:день|вечер)|Доброе утро|Здравствуйте)) ([А-ЯЁ][а-яё]+)/gm,
  )) {
    push(
      m.index,
      `${m[1]} ${m[2]}`,
      `${m[1]}, ${m[2]}`,
      'Пунктуация',
      'Обращение отделяется запятой',
    );
  }
  for (const m of text.matchAll(/([А-Яа-яЁё]+) (что|чтобы|но)(?![А-Яа-яЁё-])/g)) {
    if (NO_COMMA_BEFORE.has(m[1].toLowerCase())) continue;
    push(
      m.index,
      m[0],
      `${m[1]}, ${m[2]}`,
      'Пунктуация',
      `Перед «${m[2]}» в сложном предложении нужна запятая`,
    );
  }
  for (const m of text.matchAll(/([А-Яа-яЁё0-9»)]+) +([,;:!?]|\.(?!\.))([А-Яа-яЁё]*)/g)) {
    const fix = m[3] ? `${m[1]}${m[2]} ${m[3]}` : `${m[1]}${m[2]}`;
    push(m.index, m[0], fix, 'Пробелы', 'Пробел ставится после знака препинания, а не перед ним');
  }
  for (const m of text.matchAll(/([А-Яа-яЁё]+)([,;]|[.!?](?=[А-ЯЁ]))([А-Яа-яЁё]+)/g)) {
    push(m.index, m[0], `${m[1]}${m[2]} ${m[3]}`, 'Пробелы', `После «${m[2]}» нужен пробел`);
  }
  for (const m of text.matchAll(/(\S+)( {2,})(\S+)/g)) {
    push(m.index, m[0], `${m[1]} ${m[3]}`, 'Пробелы', 'Лишние пробелы');
  }
  // One fix per place: earlier and longer matches win.
  issues.sort((a, b) => a.index - b.index || b.quote.length - a.quote.length);
  const kept = [];
  let end = -1;
  for (const issue of issues) {
    if (issue.index < end) continue;
    kept.push(issue);
    end = issue.index + issue.quote.length;
  }
  return kept;
}

function apply(text, issues) {
  let out = text;
  for (const issue of [...issues].reverse()) {
    out = out.slice(0, issue.index) + issue.fix + out.slice(issue.index + issue.quote.length);
  }
  return out;
}

// Fixes that touch each other are listed once; the corrected text takes a
// few passes so that every one of them is applied.
export function proofread(body) {
  const issues = findIssues(body);
  let corrected = apply(body, issues);
  for (let pass = 0; pass < 3; pass++) {
    const more = findIssues(corrected);
    if (!more.length) break;
    corrected = apply(corrected, more);
  }
  return {
    parsed: true,
    issues: issues.map(({ kind, quote, fix, comment }) => ({ kind, quote, fix, comment })),
    corrected,
  };
}
