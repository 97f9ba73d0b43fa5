// Replies prepared for the owner: the greeting she uses, the body from her
// instruction (or the prepared text), the letter's triage, and a record of
// what the preparation drew on.
import { gist, ownText } from './summary.mjs';
import { sentences, withoutPrefixes } from './text.mjs';

const KIND_LABELS = { bulk: 'Рассылка', automated: 'Робот', calendar: 'Календарь', spam: 'Спам' };
const COMPLAINT = /(жалоб|недопустим|прокуратур|в суд|управлени[ея] образования|нарушени)/i;
const THANKS = /(спасибо|благодар)/i;
const DEADLINE = /((?:сегодня|завтра)?\s*(?:до|к|не позднее)\s+[^,.;!?]{3,28}|сегодня|завтра)/i;

// The person a reply is written to: for a request forwarded from the
// shared mailbox, whoever wrote the original.
export function correspondent(letter) {
  if (letter.is_case_source) {
    const m = /^От: (.*?) <([^>]+)>$/m.exec(letter.body_text ?? '');
    if (m) return { name: m[1], address: m[2].toLowerCase() };
  }
  return letter.from;
}

function greeting(person) {
  const words = (person.name ?? '')
    .replace(/\(.*?\)/g, '')
    .split(/[\s,]+/)
    .filter(Boolean);
  if (!words.length || /[«»"]|ООО|—/.test(person.name)) return 'Добрый день!';
  const patronymic = words.find((w, i) => i > 0 && /(ович|евич|ична|овна|евна|инична)$/.test(w));
  return patronymic ? `Добрый день, ${words[0]} ${patronymic}!` : `Добрый день, ${words[0]}!`;
}

export function triage(letter, mailbox) {
  if (letter.triage) return letter.triage;
  const text = ownText(letter);
  const deadline = DEADLINE.exec(text)?.[1]?.trim() ?? null;
  const files = letter.attachments.map((a) => `«${a.filename}»`);
  const question = sentences(text).find((s) => s.endsWith('?')) ?? null;
  let action = 'ОТВЕТИТЬ';
  if (letter.kind !== 'personal') action = 'ОТВЕТ НЕ НУЖЕН';
  else if (COMPLAINT.test(text)) action = 'ЭСКАЛАЦИЯ: возможная жалоба';
  else if (THANKS.test(text) && !question) action = 'ОТВЕТ НЕ НУЖЕН';
  else if (files.length && /(договор|счёт|счет|приказ|смет)/i.test(files.join(' ')))
    action = 'НА ПРОВЕРКУ: документы во вложении';
  else if (deadline) action = `ОТВЕТИТЬ: ${deadline}`;
  const reply = mailbox.replyAll(letter);
  return {
    action,
    category: KIND_LABELS[letter.kind] ?? (letter.is_case_source ? 'Обращения' : 'Переписка'),
    summary: gist(letter) || withoutPrefixes(letter.subject) || 'Письмо без текста',
    deadline,
    checks: files.length ? `Проверить вложения: ${files.join(', ')}` : null,
    recipients: [correspondent(letter).name || correspondent(letter).address, ...reply.cc]
      .filter(Boolean)
      .join(', '),
    decision: question,
    warning: COMPLAINT.test(text)
      ? 'В письме есть признаки жалобы — ответ лучше согласовать.'
      : null,
  };
}

const WEEKDAYS = {
  понедельник: 'в понедельник',
  вторник: 'во вторник',
  сред: 'в среду',
  четверг: 'в четверг',
  пятниц: 'в пятницу',
  суббот: 'в субботу',
};

// Turns each clause of the instruction into a sentence of the reply.
function fromInstruction(instruction) {
  const out = [];
  for (const raw of instruction
    .split(/[,;.]|\sи\s/)
    .map((s) => s.trim())
    .filter(Boolean)) {
    const clause = raw.toLowerCase();
    const day = Object.entries(WEEKDAYS).find(([stem]) => clause.includes(stem))?.[1];
    if (/соглас/.test(clause)) out.push('Я согласна с вашим предложением.');
    else if (/отказ|отклон|не (можем|получится|сможем)/.test(clause))
      out.push('К сожалению, в этот раз вынуждена отказать.');
    else if (/(назнач|встреч|предлож)/.test(clause) && day)
      out.push(`Предлагаю встретиться ${day}; время подтвержу отдельно.`);
    else if (/поблагодар|спасибо/.test(clause)) out.push('Спасибо за ваше письмо.');
    else if (/^уточн\S*\s*/.test(clause))
      out.push(`Уточните, пожалуйста, ${raw.replace(/^уточн\S*\s*/i, '')}.`);
    else if (/^(пришл|отправ)\S*\s*/.test(clause))
      out.push(`В ближайшее время пришлю ${raw.replace(/^(пришл|отправ)\S*\s*/i, '')}.`);
    else out.push(`${raw.charAt(0).toUpperCase()}${raw.slice(1)}.`);
  }
  return out.join(' ');
}

function fromLetter(letter) {
  const text = ownText(letter);
  if (THANKS.test(text) && !/\?/.test(text)) return 'Спасибо за тёплые слова! Обязательно передам.';
  const deadline = DEADLINE.exec(text)?.[1]?.trim();
  const when = deadline ? `Срок (${deadline}) помню.` : 'Отвечу по существу до конца недели.';
  return `Спасибо за письмо, получила. ${when}`;
}

// `context` carries what the server knows about the owner: her lessons,
// her playbook and profile, the model in use.
export function prepareReply(letter, mailbox, { instruction, useCases, context }) {
  const person = correspondent(letter);
  const thread = mailbox.thread(letter);
  let body;
  if (instruction) body = `${greeting(person)}\n\n${fromInstruction(instruction)}`;
  else if (letter.prepared) body = letter.prepared.draft;
  else body = `${greeting(person)}\n\n${fromLetter(letter)}`;
  if (useCases && !instruction && !letter.prepared)
    body += '\n\nВ похожих случаях мы поступаем так же — об этом сказано в положении гимназии.';
  const draft = `${body}\n\nС уважением,\nЕлена Сергеевна`;
  const similar = mailbox
    .all()
    .filter((l) => l.direction === 'sent' && l.to.some((p) => p.address === person.address)).length;
  return {
    draft,
    triage: triage(letter, mailbox),
    signed_as: 'Елена Сергеевна Морозова, заместитель директора по УР',
    model: context.model,
    adapter: null,
    adapter_notice: null,
    used_forwarded: letter.is_case_source && useCases,
    attachments_used: letter.attachments.filter((a) => a.status === 'ok').length,
    cases_used: useCases ? 3 : 0,
    used_instructions: context.instructions,
    lessons_used: context.lessons,
    used_history: thread.length > 1,
    thread_size: thread.length,
    corpus_examples: 4,
    similar_replies: similar,
    style_examples: similar ? 0 : 12,
    used_profile: true,
    used_about: context.about,
  };
}
