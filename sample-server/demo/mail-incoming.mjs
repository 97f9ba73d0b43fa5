// Letters that "arrive" when mail is synchronised while the server runs.
// Each is built at the moment of its arrival.
import { pdfDoc } from './attachments.mjs';
import { single } from './letters.mjs';
import { ME, P } from './people.mjs';

const INCOMING = [
  (at) =>
    single(`incoming-kovaleva-${at}`, {
      from: P.kovaleva,
      to: [ME],
      at,
      unread: true,
      subject: 'Отчёт о готовности аудиторий получен',
      text: 'Елена Сергеевна, отчёт получили, спасибо. Гимназия в сводку неготовых не попадает.\n\nН. Ю. Ковалёва',
    }),
  (at) =>
    single(`incoming-lebedeva-${at}`, {
      from: P.lebedeva,
      to: [ME],
      at,
      unread: true,
      subject: 'Рабочие программы по русскому языку',
      text: 'Елена Сергеевна, рабочие программы 5–9 классов по русскому языку обновила, приказ об утверждении есть. Файл во вложении — для папки к проверке.\n\nО. П. Лебедева',
      attachments: [
        pdfDoc(
          'Рабочая программа. Русский язык 5–9.pdf',
          'Рабочая программа по русскому языку, 5–9 классы',
          [
            'Утверждена приказом директора.',
            'Количество часов: 5 в неделю (5 класс), 6 в неделю (6 класс), 4 в неделю (7 класс), 3 в неделю (8–9 классы).',
          ],
        ),
      ],
    }),
  (at) =>
    single(`incoming-journal-${at}`, {
      from: { name: 'Электронный журнал', address: 'noreply@ejournal-zar.ru' },
      to: [ME],
      at,
      unread: true,
      kind: 'automated',
      subject: 'Электронный журнал: выгрузка за полугодие готова',
      text: 'Выгрузка журналов за полугодие готова. Скачать её можно в разделе «Отчёты» в течение 7 дней.',
    }),
  (at) =>
    single(`incoming-fedorov-${at}`, {
      from: P.fedorov,
      to: [ME],
      at,
      unread: true,
      subject: 'Подрядчик по звуку',
      text: 'Елена Сергеевна, список сотрудников подрядчика: Никитин А., Савельев Р., Гаврилов К. Будут в пятницу в 15:00.\n\nИгорь Фёдоров',
    }),
];

// The next letters to arrive, `count` at a time; none once all have come.
export function incomingLetters(index, count, at) {
  return INCOMING.slice(index, index + count).flatMap((make, i) => make(at + i * 1000));
}
