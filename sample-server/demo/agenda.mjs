// Tasks, reminders and calendar events relative to the start moment, so
// that every state shows: overdue and near tasks, due reminders, a meeting
// running now, a clash, an all-day event, optional meetings.
import { stableId } from '../lib/ids.mjs';
import { DAY, HOUR, MINUTE, addDays, at, startOfDay } from '../lib/time.mjs';
import { P } from './people.mjs';

const letter = (key, index) => stableId('letter', key, index);
const attendee = (name, status) => ({ name, status });
const STAFF = [
  attendee('Андрей Николаевич Павлов', 'ACCEPTED'),
  attendee('Ольга Петровна Лебедева', 'ACCEPTED'),
  attendee('Дмитрий Соколов', 'DECLINED'),
  attendee('Светлана Никитина', 'TENTATIVE'),
  attendee('Артём Кузнецов', 'NEEDS-ACTION'),
  attendee('Ирина Белова', 'ACCEPTED'),
];

// Today's meetings are placed after "now"; late in the evening the gaps
// shrink so that they still fall within today.
function todayPlacer(now) {
  const dayEnd = addDays(startOfDay(now), 1) - MINUTE;
  const scale = Math.min(1, (dayEnd - now) / (7 * HOUR));
  const round = (ms) => Math.floor(ms / (5 * MINUTE)) * 5 * MINUTE;
  return (offsetMinutes, minutes) => {
    const start = round(now + offsetMinutes * MINUTE * scale);
    return {
      start,
      end: minutes === null ? null : start + Math.max(5, Math.round(minutes * scale)) * MINUTE,
    };
  };
}

export function demoCalendar(calendar, now) {
  const today = startOfDay(now);
  const place = todayPlacer(now);
  const add = (uid, fields) =>
    calendar.add({
      uid: uid && `${uid}@gimn12-zar.ru`,
      href: uid && `/calendars/e.morozova/work/${uid}.ics`,
      ...fields,
    });

  add('self-government-day', {
    summary: 'День самоуправления',
    start: today,
    end: addDays(today, 1),
    all_day: true,
    location: 'вся гимназия',
  });
  const runningStart = Math.max(today, Math.floor((now - 25 * MINUTE) / (5 * MINUTE)) * 5 * MINUTE);
  add('director-meeting-today', {
    summary: 'Совещание при директоре',
    start: runningStart,
    end: Math.max(runningStart + 30 * MINUTE, place(35, 0).start),
    location: 'кабинет директора',
    organizer: P.pavlov.name,
    attendees: STAFF.slice(0, 4),
  });
  const rounds = Math.max(today, Math.floor((now - 3 * HOUR) / (5 * MINUTE)) * 5 * MINUTE);
  add('rounds-today', {
    summary: 'Обход кабинетов перед проверкой',
    start: rounds,
    end: rounds + 30 * MINUTE,
    location: '2 и 3 этажи',
  });
  const parents = place(120, 60);
  add('parents-committee', {
    summary: 'Встреча с родительским комитетом 11-х классов',
    ...parents,
    location: 'кабинет 210',
    organizer: 'Игорь Фёдоров',
    attendees: [attendee('Игорь Фёдоров', 'ACCEPTED'), attendee('Екатерина Лаптева', 'TENTATIVE')],
  });
  const consult = place(150, 45);
  add('uo-consultation', {
    summary: 'Консультация управления по ГИА (онлайн)',
    ...consult,
    location: 'онлайн',
    organizer: P.kovaleva.name,
    attendees: [attendee(P.kovaleva.name, 'ACCEPTED')],
  });
  add('literacy-webinar', {
    summary: 'Вебинар «Функциональная грамотность: итоги мониторинга»',
    ...place(240, 60),
    optional: true,
    location: 'онлайн',
  });
  add('call-kovaleva', { summary: 'Позвонить Ковалёвой по отчёту', ...place(300, null) });
  calendar.add({
    uid: null,
    href: null,
    summary: 'Трансляция совещания министерства',
    ...place(330, 60),
    location: 'городской календарь',
  });

  for (let d = -14; d <= 28; d++) {
    const day = addDays(today, d);
    const weekday = new Date(day).getDay();
    if (weekday >= 1 && weekday <= 5) {
      const start = at(day, 8, 30);
      calendar.add({
        uid: 'planerka@gimn12-zar.ru',
        href: '/calendars/e.morozova/work/planerka.ics',
        summary: 'Планёрка',
        start,
        end: start + 20 * MINUTE,
        location: 'учительская',
        recurring: true,
        recurrence_id: new Date(start).toISOString(),
      });
    }
    if (weekday === 3) {
      const start = at(day, 15, 30);
      calendar.add({
        uid: 'math-mo@gimn12-zar.ru',
        href: '/calendars/e.morozova/work/math-mo.ics',
        summary: 'Методобъединение учителей математики',
        start,
        end: start + HOUR,
        location: 'кабинет 204',
        organizer: P.sokolov.name,
        recurring: true,
        recurrence_id: new Date(start).toISOString(),
        optional: true,
      });
    }
  }

  const tomorrow = addDays(today, 1);
  add('pedsovet', {
    summary: 'Педагогический совет',
    start: at(tomorrow, 15),
    end: at(tomorrow, 17),
    location: 'актовый зал',
    organizer: P.pavlov.name,
    attendees: STAFF,
  });
  add('citizens', {
    summary: 'Приём граждан по личным вопросам',
    start: at(tomorrow, 16, 30),
    end: at(tomorrow, 18),
    location: 'кабинет 105',
  });
  add('oge-briefing', {
    summary: 'Инструктаж организаторов пробного ОГЭ',
    start: at(tomorrow, 13),
    end: at(tomorrow, 13, 30),
    location: 'кабинет 201',
  });
  add(`task-${stableId('task', 6)}`, {
    summary: 'Подготовить выступление на педсовете',
    start: at(tomorrow, 10),
    end: at(tomorrow, 11),
  });
  // What the owner did in the calendar: a note kept beside a meeting, and a
  // briefing moved to the secondary list.
  calendar.setPrefs('parents-committee@gimn12-zar.ru', parents.start, {
    note: 'Взять смету выпускного и список сдавших деньги',
  });
  calendar.setPrefs('oge-briefing@gimn12-zar.ru', at(tomorrow, 13), { optional: true });
  add('meeting-9b', {
    summary: 'Родительское собрание 9Б',
    start: at(addDays(today, 2), 18, 30),
    end: at(addDays(today, 2), 20),
    location: 'кабинет 312',
    organizer: P.nikitina.name,
  });
  add('inspection', {
    summary: 'Выездная проверка',
    start: at(addDays(today, 3), 10),
    end: at(addDays(today, 3), 15),
    location: 'гимназия',
    organizer: P.pavlov.name,
    attendees: STAFF.slice(0, 3),
  });
  add('graduation', {
    summary: 'Выпускной вечер 11-х классов',
    start: addDays(today, 9),
    end: addDays(today, 10),
    all_day: true,
  });
  add('graduation-ceremony', {
    summary: 'Торжественное вручение аттестатов',
    start: at(addDays(today, 9), 16),
    end: at(addDays(today, 9), 18),
    location: 'актовый зал',
    organizer: P.pavlov.name,
  });
  add('parents-7a', {
    summary: 'Родительское собрание 7А',
    start: at(addDays(today, -2), 18),
    end: at(addDays(today, -2), 19),
    location: 'кабинет 214',
  });
  add('museum-5ab', {
    summary: 'Экскурсия 5А и 5Б в музей',
    start: at(addDays(today, -4), 10),
    end: at(addDays(today, -4), 11, 30),
    location: 'краеведческий музей',
  });
}

export function demoTasks(tasks, reminders, now) {
  const today = startOfDay(now);
  const task = (n, fields) =>
    tasks.create({ id: stableId('task', n), created_at: now - (20 - n) * 7 * HOUR, ...fields })
      .task;
  const rows = [
    task(1, {
      title: 'Отправить в управление отчёт о готовности аудиторий к ОГЭ',
      category: 'urgent',
      due_at: at(addDays(today, -1), 18),
      source_email_id: letter('oge-trial', 2),
      source_subject: 'Re: Пробный ОГЭ по математике: график и приказ',
    }),
    task(2, {
      title: 'Найти замену на 2-й и 3-й уроки Соколова',
      category: 'urgent',
      due_at: now + 2 * HOUR,
      source_email_id: letter('sokolov-cover', 2),
      source_subject: 'Re: Замена уроков: Соколов на больничном',
    }),
    task(3, {
      title: 'Подписать приказ о школьном этапе олимпиады',
      category: 'urgent',
      due_at: at(addDays(today, -3), 12),
      source_email_id: letter('olympiad-order', 0),
      source_subject: 'Приказ о школьном этапе олимпиады — на подпись',
    }),
    task(4, {
      title: 'Ответить Орлову по поводу оценки за контрольную',
      category: 'urgent',
      due_at: now - 30 * MINUTE,
      due_text: 'сегодня',
      source_email_id: letter('orlov-case', 0),
      source_subject: 'Fwd: Оценка за контрольную по алгебре',
    }),
    task(5, {
      title: 'Проверить смету выпускного',
      details: 'Сверить со сметой прошлого года, убрать подарок гимназии',
      category: 'medium',
      due_at: at(addDays(today, 2), 18),
      source_email_id: letter('graduation', 7),
      source_subject: 'Re: Выпускной: площадка, программа и смета',
    }),
    task(6, {
      title: 'Подготовить выступление на педсовете',
      category: 'medium',
      due_at: at(addDays(today, 1), 15),
      calendar_uid: `task-${stableId('task', 6)}@gimn12-zar.ru`,
    }),
    task(7, {
      title: 'Оформить заказ учебников на следующий год',
      category: 'medium',
      due_text: 'до конца месяца',
      source_email_id: letter('textbooks', 5),
      source_subject: 'Re: Учебники на новый учебный год',
    }),
    task(8, {
      title: 'Обновить положение о проектной деятельности',
      details: 'Замечания по срокам и критериям',
      category: 'later',
      source_email_id: letter('regulation-long', 0),
      source_subject: 'Положение о проектной деятельности — на согласование',
    }),
    task(9, {
      title: 'Записаться на курсы повышения квалификации',
      category: 'later',
      due_at: at(addDays(today, 10), 18),
    }),
    task(10, {
      title: 'Проконтролировать заполнение журналов 5–9 классов',
      category: 'control',
      due_text: 'в пятницу',
    }),
    task(11, {
      title: 'Проверить, что все рабочие программы утверждены приказом',
      category: 'control',
      due_at: at(addDays(today, 2), 15),
      source_email_id: letter('inspection', 0),
      source_subject: 'Срочно: в четверг плановая проверка',
    }),
    task(12, {
      title: 'Записаться к стоматологу',
      category: 'medium',
      personal: true,
      due_text: 'на следующей неделе',
    }),
    task(13, {
      title: 'Купить подарок маме на юбилей',
      category: 'later',
      personal: true,
      due_at: at(addDays(today, 6), 18),
    }),
    task(14, {
      title: 'Разослать график дежурств',
      category: 'medium',
      status: 'done',
      done_at: now - 2 * DAY,
    }),
    task(15, {
      title: 'Согласовать экскурсию 5-х классов в музей',
      category: 'later',
      status: 'done',
      done_at: now - 11 * DAY,
      source_email_id: letter('museum', 0),
      source_subject: 'Экскурсия для 5-х классов',
    }),
  ];
  const byNumber = (n) => rows[n - 1];
  const remind = (n, taskNumber, remind_at, said = null) =>
    reminders.add({
      id: stableId('reminder', n),
      task_id: byNumber(taskNumber).id,
      title: byNumber(taskNumber).title,
      remind_at,
      said,
    });
  remind(1, 4, now - 10 * MINUTE);
  remind(2, 1, now - 2 * HOUR);
  remind(3, 6, now + 40 * MINUTE);
  remind(4, 9, at(addDays(today, 1), 17, 30), 'после педсовета');
  remind(5, 14, now - DAY);
}
