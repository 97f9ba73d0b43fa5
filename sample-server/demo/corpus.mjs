// The correspondence corpus at start: one document per personal thread of
// the demo mailbox, sorted into the queues the way the server's automatic
// selection would, with a few documents in every exceptional state.
import { stableId } from '../lib/ids.mjs';
import { HOUR, MINUTE, iso } from '../lib/time.mjs';

export const CORPUS_MODEL = 'qwen2.5:14b';

const TECHNICAL_ERRORS = [
  'Не удалось разобрать вложение: файл повреждён',
  'Модель не ответила за 120 секунд',
  'Разбор прерван: сервер перезапускался',
];

// Positions among the threads with replies that land outside the eligible queue.
const REVIEW = new Set([3, 10, 17, 24, 31]);
const TECHNICAL = new Set([6, 20, 34]);
const PENDING = new Set([40, 44]);
const EXCLUDED = new Set([13]);
const REVIEWED = new Set([0, 2, 5, 8, 11]);
const EDITED = new Set([2, 9]);

export const replyText = (letter) => {
  const body = letter.body_text ?? '';
  return (letter.quote_offset === null ? body : body.slice(0, letter.quote_offset)).trim();
};

const person = (from) => (from.name ? `${from.name} <${from.address}>` : from.address);

// The thread as the server renders it for the model: letters oldest first,
// each with its read attachments.
export function threadMarkdown(title, letters) {
  const parts = [`# ${title}`];
  letters.forEach((letter, i) => {
    const mine = letter.direction === 'sent';
    parts.push(
      `## ${i + 1}. ${mine ? 'Мой ответ' : 'Входящее'} · ${person(letter.from)} · ${iso(letter.sent_at)}`,
      `[Открыть письмо](/mail/${letter.id})`,
      (mine ? replyText(letter) : letter.body_text) || '_Текст письма пуст._',
    );
    for (const file of letter.attachments) {
      parts.push(
        `### Вложение: ${file.filename}`,
        file.reading?.status === 'ok' ? file.reading.text : '_Вложение не прочитано._',
      );
    }
  });
  return parts.join('\n\n');
}

function observations(title, letters, replies) {
  const incoming = letters.filter((l) => l.direction === 'inbound');
  const lines = [
    '## Наблюдения о переписке',
    '',
    `- Цепочка «${title}»: ${letters.length} писем, моих ответов — ${replies.length}.`,
  ];
  if (incoming[0]) lines.push(`- Обратился: ${person(incoming[0].from)}.`);
  if (replies.length) {
    const first = replyText(replies[0]);
    lines.push(
      `- Тон ответа: вежливый, деловой; обращение по имени и отчеству.`,
      `- Длина первого ответа: ${first.length} символов.`,
      `- [Мой ответ](/mail/${replies[0].id})`,
    );
  } else {
    lines.push('- Моих ответов нет: документ остаётся справочным.');
  }
  lines.push('', '| Признак | Значение |', '|---|---|', `| Вложений | ${files(letters).length} |`);
  return lines.join('\n');
}

const files = (letters) =>
  letters.flatMap((letter) =>
    letter.attachments.map((file, position) => ({ letter, file, position })),
  );

function qualificationOf(replied, index) {
  if (!replied) return index % 22 === 0 ? 'pending' : 'reference';
  if (REVIEW.has(index)) return 'review';
  if (TECHNICAL.has(index)) return 'technical';
  if (PENDING.has(index)) return 'pending';
  return 'eligible';
}

function reasonsOf(qualification, index, unread) {
  if (qualification === 'reference') return { no_own_replies: 1 };
  if (qualification === 'review') return unread ? { unread_attachments: 1 } : { no_context: 1 };
  if (qualification === 'eligible' && index % 4 === 1) return { long_reply: 1, duplicate: 1 };
  if (qualification === 'eligible' && index % 7 === 3) return { automated_reply: 1 };
  return {};
}

/** One document record per personal thread of the mailbox, newest thread first. */
export function demoCorpus(mailbox, start) {
  const threads = new Map();
  for (const letter of mailbox.all()) {
    if (letter.kind !== 'personal' || letter.deleted) continue;
    threads.set(letter.thread_id, [...(threads.get(letter.thread_id) ?? []), letter]);
  }
  const ordered = [...threads.values()]
    .map((letters) => letters.sort((a, b) => a.sent_at - b.sent_at))
    .sort((a, b) => b.at(-1).sent_at - a.at(-1).sent_at);
  let replied = 0;
  let unreplied = 0;
  return ordered.map((letters, order) => {
    const replies = letters.filter((l) => l.direction === 'sent');
    const index = replies.length ? replied++ : unreplied++;
    const qualification = qualificationOf(replies.length > 0, index);
    const title = letters[0].subject.replace(/^(re|fwd?):\s*/i, '') || 'Без темы';
    const attached = files(letters);
    const unread =
      qualification === 'review' ? attached.filter((a) => a.file.status !== 'ok').length : 0;
    // What a finished automatic pass makes of the thread; pending and failed documents
    // take this form once the corpus job or a retry has processed them.
    const processed = {
      qualification: replies.length ? 'eligible' : 'reference',
      status: 'ready',
      error: null,
      parts_done: letters.length + attached.length,
      quality_report: {
        examples: replies.length,
        reasons: replies.length ? {} : { no_own_replies: 1 },
      },
      analysis: observations(title, letters, replies),
    };
    const document = {
      id: stableId('corpus', letters[0].thread_id),
      thread_id: letters[0].thread_id,
      title,
      letters,
      replies,
      reviewed: false,
      excluded: replies.length > 0 && EXCLUDED.has(index),
      edited: replies.length > 0 && EDITED.has(index),
      attachments_unread: unread,
      updated_at: start - (order + 1) * 3 * HOUR - (order % 5) * 7 * MINUTE,
      model: CORPUS_MODEL,
      attachments: attached.map(({ letter, file, position }) => ({
        email_id: letter.id,
        position,
        filename: file.filename,
        size: file.bytes.length,
        content_type: file.content_type,
        status: file.status,
      })),
      source_markdown: threadMarkdown(title, letters),
      ...processed,
      processed,
    };
    if (qualification === 'pending') {
      Object.assign(document, { qualification, status: 'pending', parts_done: 0, analysis: '' });
      document.quality_report = { examples: 0, reasons: {} };
    } else if (qualification === 'technical') {
      Object.assign(document, {
        qualification,
        status: 'error',
        error: TECHNICAL_ERRORS[index % TECHNICAL_ERRORS.length],
      });
      document.quality_report = { examples: 0, reasons: { missing_snapshot: 1 } };
    } else {
      const reasons = reasonsOf(qualification, index, unread);
      document.qualification = qualification;
      document.reviewed = qualification === 'eligible' && REVIEWED.has(index);
      document.quality_report = {
        examples:
          qualification === 'eligible' ? Math.max(1, replies.length - (reasons.duplicate ?? 0)) : 0,
        reasons,
      };
    }
    return document;
  });
}
