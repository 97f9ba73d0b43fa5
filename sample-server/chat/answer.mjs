// The assistant's answers. There is no language model here: the answer is
// put together from the owner's real data (calendar, tasks, mail) by the
// kind of question, in Markdown, with the letters it used as sources. A cloud
// model sees only the conversation and its files, never the mailbox.
import { unansweredThreads } from '../routes/dashboard.mjs';
import { providerOf } from '../store/models.mjs';
import { dayAndMonth, startOfDay } from '../lib/time.mjs';
import { correspondent } from '../mail/reply.mjs';
import { fold } from '../mail/text.mjs';
import { searchMail } from './search.mjs';
import { replySubject } from '../mail/outbox.mjs';

const SOURCES = 3;
const TEXT_PREVIEW_LINES = 6;

const time = (ms) =>
  new Date(ms).toLocaleTimeString('ru-RU', {
    hour: '2-digit',
    minute: '2-digit',
    hourCycle: 'h23',
  });

function kib(size) {
  if (size < 1024) return `${size} Б`;
  if (size < 1024 * 1024) return `${(size / 1024).toFixed(1)} КБ`;
  return `${(size / 1024 / 1024).toFixed(1)} МБ`;
}

const isTextFile = (file) =>
  /^text\/|json|xml|csv/.test(file.contentType) ||
  /\.(txt|md|csv|json|xml|html)$/i.test(file.filename);

function describeFiles(files) {
  const lines = ['Посмотрела приложенные файлы:', ''];
  for (const file of files) {
    lines.push(`- **${file.filename}** — ${kib(file.bytes.length)}, ${file.contentType}`);
    if (file.contentType.startsWith('image/')) {
      lines.push('  Это изображение; прочитать текст на нём эта модель не может.');
    } else if (isTextFile(file)) {
      const text = file.bytes.toString('utf8');
      const rows = text.split(/\r?\n/).filter((l) => l.trim());
      lines.push(`  Строк с текстом: ${rows.length}. Начало:`, '', '  ```');
      for (const row of rows.slice(0, TEXT_PREVIEW_LINES)) lines.push(`  ${row.slice(0, 120)}`);
      lines.push('  ```');
    } else {
      lines.push('  Содержимое этого формата я только сохранила, текст из него не извлекался.');
    }
  }
  return lines.join('\n');
}

function todayAnswer(state, now) {
  const events = state.calendar.range(startOfDay(now), 1);
  if (events.length === 0) return 'Сегодня в календаре ничего нет.';
  const rows = events.map((e) => {
    const when = e.all_day ? 'весь день' : time(Date.parse(e.start));
    const place = e.location ? ` — ${e.location}` : '';
    const clash = e.overlap ? ' ⚠️ пересекается с другой встречей' : '';
    return `| ${when} | ${e.summary}${place}${clash} |`;
  });
  return [
    `Сегодня, ${dayAndMonth(now)}, в календаре ${events.length}:`,
    '',
    '| Когда | Что |',
    '|---|---|',
    ...rows,
  ].join('\n');
}

function tasksAnswer(state) {
  const open = state.tasks.list().filter((t) => t.status !== 'done');
  const urgent = open.filter((t) => t.overdue || t.category === 'urgent');
  if (urgent.length === 0) return 'Горящих задач нет: всё срочное сделано.';
  return [
    `Горят **${urgent.length}** задачи:`,
    '',
    ...urgent.map((t) => {
      const due = t.due_text ? ` — срок: ${t.due_text}` : '';
      return `- [ ] ${t.overdue ? '**просрочено:** ' : ''}${t.title}${due}`;
    }),
  ].join('\n');
}

function unansweredAnswer(state, now) {
  const threads = unansweredThreads(state.mailbox, now);
  if (threads.length === 0)
    return { text: 'Все письма за последние две недели отвечены.', sources: [] };
  const shown = threads.slice(0, 5);
  return {
    text: [
      `Без ответа **${threads.length}** писем за последние 14 дней. Самые свежие:`,
      '',
      ...shown.map(
        (l, i) =>
          `${i + 1}. ${l.subject || '(без темы)'} — ${l.from.name || l.from.address} [${i + 1}]`,
      ),
    ].join('\n'),
    sources: shown,
  };
}

// What the letter is about once the request's own words are left out.
const COMMAND_WORDS =
  /(^|\s)(напиши|составь|подготовь|сделай|черновик\S*|ответ\S*|письм\S*|пожалуйста|мне|про|по|на)(?=\s|$)/gi;

function draftAnswer(state, content) {
  const topic = content.replace(COMMAND_WORDS, ' ').trim();
  const found = topic
    ? searchMail(state.mailbox, { q: topic, direction: 'inbound' }).find(
        (f) => f.letter.kind === 'personal',
      )
    : null;
  const letter = found?.letter ?? null;
  const person = letter ? correspondent(letter) : null;
  const to = person?.address ?? '';
  const subject = letter ? replySubject(letter.subject) : 'Письмо';
  // "Наталья Юрьевна Ковалёва" is greeted by name and patronymic.
  const parts = person?.name ? person.name.split(' ') : [];
  const name = parts.length === 3 ? parts.slice(0, 2).join(' ') : parts.join(' ');
  const body = [
    name ? `Здравствуйте, ${name}!` : 'Здравствуйте!',
    '',
    letter
      ? `Спасибо за письмо «${letter.subject}». Всё получили, ответим по существу до конца недели.`
      : 'Пишу по нашему вопросу. Прошу подтвердить удобное время для встречи.',
    '',
    'С уважением,',
    state.owner.name,
  ].join('\n');
  return {
    text: letter
      ? `Подготовила черновик ответа на письмо «${letter.subject}». Проверьте текст и отправьте из почты.`
      : 'Подготовила черновик письма. Укажите адресата и проверьте текст.',
    sources: letter ? [letter] : [],
    artifact: { kind: 'draft', to, subject, body },
  };
}

function mailAnswer(state, content) {
  const found = searchMail(state.mailbox, { q: content }).slice(0, SOURCES);
  if (found.length === 0)
    return {
      text: 'В почте ничего подходящего не нашлось. Попробуйте назвать тему или отправителя.',
      sources: [],
    };
  const lines = ['Вот что нашлось в переписке:', ''];
  found.forEach(({ letter, chunk }, i) => {
    const excerpt = chunk.replace(/\s+/g, ' ').slice(0, 220);
    lines.push(
      `${i + 1}. **${letter.subject || '(без темы)'}** (${dayAndMonth(letter.sent_at)}): ${excerpt}… [${i + 1}]`,
    );
  });
  return { text: lines.join('\n'), sources: found.map((f) => f.letter) };
}

const source = (letter, i) => ({
  number: i + 1,
  email_id: letter.id,
  subject: letter.subject,
  sender: letter.from.name || letter.from.address || null,
  date: new Date(letter.sent_at).toISOString(),
});

/**
 * The answer to one message: progress texts to show while it is prepared, the Markdown text,
 * the letters it rests on, and a draft letter when one was asked for.
 */
export function composeAnswer(state, { mode, model }, content, files, now) {
  const q = fold(content);
  const statuses = [];
  let result;
  if (providerOf(model) !== 'local') {
    statuses.push('Отправляю вопрос облачной модели…');
    result = {
      text: files.length
        ? describeFiles(files)
        : 'Облачная модель видит только эту беседу: почта, календарь и задачи ей недоступны. Спросите о чём-то, что можно ответить без них, или приложите файл.',
      sources: [],
    };
  } else if (files.length > 0) {
    statuses.push('Читаю файлы…');
    result = { text: describeFiles(files), sources: [] };
  } else if (mode !== 'email_rag' && /(напиши|составь|подготовь|черновик|ответь)/.test(q)) {
    statuses.push('Ищу письмо…', 'Пишу черновик…');
    result = draftAnswer(state, content);
  } else if (mode !== 'email_rag' && /(сегодня|календар|встреч)/.test(q)) {
    statuses.push('Смотрю календарь…');
    result = { text: todayAnswer(state, now), sources: [] };
  } else if (mode !== 'email_rag' && /(задач|горит|дедлайн)/.test(q)) {
    statuses.push('Смотрю задачи…');
    result = { text: tasksAnswer(state), sources: [] };
  } else if (mode !== 'email_rag' && /без ответа/.test(q)) {
    statuses.push('Считаю письма без ответа…');
    result = unansweredAnswer(state, now);
  } else {
    statuses.push('Ищу в почте…', 'Читаю найденные письма…');
    result = mailAnswer(state, content);
  }
  return {
    statuses,
    text: result.text,
    sources: result.sources.map(source),
    artifact: result.artifact ?? null,
  };
}
