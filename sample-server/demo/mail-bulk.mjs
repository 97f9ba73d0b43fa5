// Mailing lists and robots: newsletters with banners and tables, the
// electronic register's daily reports, bank and service notices.
import { inlinePicture, pdfDoc } from './attachments.mjs';
import { single } from './letters.mjs';
import { seeded } from './random.mjs';

const sender = (name, address) => ({ name, address });
const NEWS = sender('Вестник образования Заречного', 'news@uo-zarechny.ru');
const WEBINARS = sender('Просвещение — вебинары для учителей', 'webinar@prosv-vebinar.ru');
const BOOKS = sender('Книжный двор — новинки', 'news@knizhny-dvor.ru');
const METHOD = sender('Методическая копилка', 'digest@metod-kopilka.ru');
const CULTURE = sender('Дом культуры «Юность»', 'afisha@dk-yunost.ru');
const GAZETA = sender('Учительская неделя', 'subscribe@uch-nedelya.ru');
const JOURNAL = sender('Электронный журнал', 'noreply@ejournal-zar.ru');
const EDO = sender('СЭД «Дело-Заречный»', 'robot@sed-zarechny.ru');
const BANK = sender('Банк «Уральский»', 'notify@ural-bank.ru');
const PORTAL = sender('Портал услуг «Мой Заречный»', 'noreply@moy-zarechny.ru');
const TICKETS = sender('СетьСервис — служба поддержки', 'support@setservis.ru');
const DELIVERY = sender('Служба доставки «Быстрее»', 'info@bystree-dostavka.ru');
const SECURITY = sender('Почта гимназии', 'postmaster@gimn12-zar.ru');

const NEWS_ITEMS = [
  ['Городской конкурс «Учитель года»', 'заявки до конца месяца', 'Дом культуры «Юность»'],
  ['Совещание заместителей директоров по УВР', 'четверг, 14:00', 'управление образования, каб. 12'],
  ['Семинар «Функциональная грамотность: итоги мониторинга»', 'вторник, 15:00', 'гимназия № 12'],
  ['Спартакиада школьников, лёгкая атлетика', 'суббота, 10:00', 'стадион «Атом»'],
  ['Приёмка лагерей дневного пребывания', 'по графику', 'все школы'],
  ['Родительский лекторий «Подросток и гаджеты»', 'среда, 18:30', 'школа № 7'],
];

function newsletter(issue, at) {
  const rows = [0, 1, 2].map((k) => NEWS_ITEMS[(issue + k) % NEWS_ITEMS.length]);
  const html = `<div style="max-width:600px;font-family:Arial,sans-serif">
<img src="cid:banner-${issue}@uo-zarechny.ru" alt="Вестник образования" width="560">
<h2 style="color:#1c345e">Вестник образования № ${issue + 1}</h2>
<p>Коллеги, в этом выпуске — ближайшие события системы образования города.</p>
<table width="100%" cellpadding="6">
${rows.map(([what, when, where]) => `<tr><td><b>${what}</b></td><td>${when}</td><td>${where}</td></tr>`).join('\n')}
</table>
<p><a href="https://uo-zarechny.ru/news">Все новости на сайте управления</a></p>
<p style="color:#888;font-size:11px">Вы получили это письмо как руководитель образовательной организации. <a href="https://uo-zarechny.ru/unsubscribe">Отписаться</a></p>
</div>`;
  const text = `Вестник образования № ${issue + 1}\n\nКоллеги, в этом выпуске — ближайшие события системы образования города.\n\n${rows.map(([what, when, where]) => `${what} — ${when}, ${where}`).join('\n')}\n\nВсе новости: https://uo-zarechny.ru/news`;
  return single(`news-${issue}`, {
    from: NEWS,
    at,
    kind: 'bulk',
    folder: 'Рассылки',
    subject: `Вестник образования № ${issue + 1}: ${rows[0][0]}`,
    html,
    text,
    inline: [
      inlinePicture(
        `banner-${issue}@uo-zarechny.ru`,
        'newsletterBanner',
        issue % 2 ? [28, 52, 94] : [22, 96, 104],
      ),
    ],
  });
}

const WEBINAR_TOPICS = [
  'Смысловое чтение на уроках математики',
  'Как готовить к ОГЭ по русскому языку за полгода',
  'Цифровые инструменты классного руководителя',
  'Оценивание проектов: критерии и рубрики',
  'Функциональная грамотность в начальной школе',
  'Работа с тревожностью перед экзаменами',
  'Новые рабочие программы: что изменилось',
  'Наставничество молодых учителей',
  'Читательская грамотность: задания PISA',
  'Формирующее оценивание на практике',
];

function webinar(i, at) {
  const topic = WEBINAR_TOPICS[i % WEBINAR_TOPICS.length];
  const html = `<table style="width:100%;max-width:600px;background-color:#f4f7fb;border:1px solid #d5dde8;font-family:Arial,sans-serif">
<tr><td style="background-color:#2e5c8a;color:#fff;padding:14px;font-size:18px">Вебинар: ${topic}</td></tr>
<tr><td style="padding:14px">Бесплатно, с сертификатом участника. Начало в 16:00 по московскому времени, продолжительность — 60 минут.</td></tr>
<tr><td style="padding:14px;background-color:#ffffff"><a href="https://prosv-vebinar.ru/reg/${i + 101}" style="background:#e5533d;color:#fff;padding:8px 16px;text-decoration:none">Зарегистрироваться</a></td></tr>
</table>`;
  return single(`webinar-${i}`, {
    from: WEBINARS,
    at,
    kind: 'bulk',
    folder: 'Рассылки',
    subject: `Приглашаем на вебинар «${topic}»`,
    html,
    text: `Вебинар: ${topic}\n\nБесплатно, с сертификатом участника. Начало в 16:00 по московскому времени.\n\nРегистрация: https://prosv-vebinar.ru/reg/${i + 101}`,
  });
}

function books(i, at) {
  const items = [
    ['Атлас. География 7 класс', 412],
    ['Рабочая тетрадь. Алгебра 8', 286],
    ['Хрестоматия по литературе 6', 655],
    ['Словарь школьника', 390],
  ].map(([t, p]) => [t, p + i * 12]);
  const html = `<h3>Новинки месяца для школьных библиотек</h3><table style="border-collapse:collapse">${items.map(([t, p], k) => `<tr style="background-color:${k % 2 ? '#ffffff' : '#f6efe1'}"><td style="padding:6px 12px">${t}</td><td style="padding:6px 12px;text-align:right">${p} ₽</td></tr>`).join('')}</table><p>Скидка 5% при заказе до конца месяца.</p>`;
  return single(`books-${i}`, {
    from: BOOKS,
    at,
    kind: 'bulk',
    folder: 'Рассылки',
    subject: 'Новинки месяца для школьных библиотек',
    html,
    text: `Новинки месяца для школьных библиотек\n\n${items.map(([t, p]) => `${t} — ${p} ₽`).join('\n')}\n\nСкидка 5% при заказе до конца месяца.`,
  });
}

const METHOD_TOPICS = [
  'технологические карты уроков',
  'сценарии классных часов',
  'тесты для 5–6 классов',
  'задания для олимпиад',
  'шаблоны рабочих программ',
  'материалы к педсовету',
];

const digest = (i, at) =>
  single(`method-${i}`, {
    from: METHOD,
    at,
    kind: 'bulk',
    folder: 'Рассылки',
    subject: `Дайджест недели: ${METHOD_TOPICS[i % METHOD_TOPICS.length]}`,
    text: `Здравствуйте!\n\nНа этой неделе в копилке — ${METHOD_TOPICS[i % METHOD_TOPICS.length]} и ещё ${10 + i} новых материалов от коллег.\n\nСмотреть: https://metod-kopilka.ru/digest/${200 + i}\n\nЧтобы отписаться, перейдите по ссылке: https://metod-kopilka.ru/unsubscribe`,
  });

const CULTURE_EVENTS = [
  'Концерт хора «Родники»',
  'Спектакль «Морозко» для младших школьников',
  'Выставка детского рисунка',
  'Киноклуб: «Чучело»',
  'Мастер-класс по гончарному делу',
  'Вечер авторской песни',
  'Фестиваль «Юные таланты Заречного»',
  'Лекция об истории города',
];

const afisha = (i, at) =>
  single(`afisha-${i}`, {
    from: CULTURE,
    at,
    kind: 'bulk',
    folder: 'Рассылки',
    subject: `Афиша: ${CULTURE_EVENTS[i % CULTURE_EVENTS.length]}`,
    text: `${CULTURE_EVENTS[i % CULTURE_EVENTS.length]} — в эту субботу в 15:00.\n\nДля организованных групп школьников вход свободный по заявке. Заявки: afisha@dk-yunost.ru.`,
  });

const gazeta = (i, at) =>
  single(`gazeta-${i}`, {
    from: GAZETA,
    at,
    kind: 'bulk',
    folder: 'Рассылки',
    subject: `Учительская неделя, выпуск ${300 + i}`,
    html: `<h2>Учительская неделя</h2><p>В выпуске: интервью с победителем конкурса «Учитель года», как сократить бумажную нагрузку, колонка юриста о дежурствах.</p><blockquote style="border-left:3px solid #999;padding-left:10px">«Лучший урок — тот, после которого ученики спорят на перемене»</blockquote><p><a href="https://uch-nedelya.ru/${300 + i}">Читать выпуск</a></p>`,
    text: `Учительская неделя, выпуск ${300 + i}\n\nВ выпуске: интервью с победителем конкурса «Учитель года», как сократить бумажную нагрузку, колонка юриста о дежурствах.\n\nЧитать: https://uch-nedelya.ru/${300 + i}`,
  });

const CLASSES = ['5А', '5Б', '6А', '7Б', '8В', '9Б', '10А', '11А'];

function journalReport(day, at, rnd) {
  const rows = CLASSES.filter(() => rnd.chance(0.45)).map((cls) => [
    cls,
    rnd.int(1, 4),
    rnd.int(0, 3),
  ]);
  const html = `<p>Сводка по электронному журналу за день.</p><table border="1" cellpadding="4" cellspacing="0"><tr><th>Класс</th><th>Незаполненных уроков</th><th>Без домашнего задания</th></tr>${rows.map(([c, a, b]) => `<tr><td>${c}</td><td>${a}</td><td>${b}</td></tr>`).join('')}</table><p>Письмо сформировано автоматически, отвечать на него не нужно.</p>`;
  const text = rows.length
    ? `Сводка по электронному журналу за день.\n\n${rows.map(([c, a, b]) => `${c}: незаполненных уроков — ${a}, без домашнего задания — ${b}`).join('\n')}`
    : 'Сводка по электронному журналу за день: все уроки заполнены.';
  return single(`journal-${day}`, {
    from: JOURNAL,
    at,
    kind: 'automated',
    subject: 'Электронный журнал: сводка за день',
    html: rows.length ? html : null,
    text,
  });
}

export function bulkLetters(c) {
  const rnd = seeded(12);
  const letters = [];
  for (let i = 0; i < 13; i++) letters.push(...newsletter(i, c.ago(2 + i * 7, 7, 30)));
  for (let i = 0; i < 10; i++) letters.push(...webinar(i, c.ago(1 + i * 9, 11, rnd.int(0, 59))));
  for (let i = 0; i < 4; i++) letters.push(...books(i, c.ago(3 + i * 21, 10, 15)));
  for (let i = 0; i < 12; i++) letters.push(...digest(i, c.ago(3 + i * 7, 6, 45)));
  for (let i = 0; i < 8; i++) letters.push(...afisha(i, c.ago(4 + i * 10, 12, 0)));
  for (let i = 0; i < 12; i++) letters.push(...gazeta(i, c.ago(5 + i * 7, 9, 0)));
  for (let day = 1; day <= 42; day++) {
    const weekday = new Date(c.ago(day, 12)).getDay();
    if (weekday === 0 || weekday === 6) continue;
    letters.push(...journalReport(day, c.ago(day, 20, 0), rnd));
  }
  for (let i = 0; i < 10; i++) {
    letters.push(
      ...single(`edo-${i}`, {
        from: EDO,
        at: c.ago(1 + i * 5, 9, rnd.int(0, 59)),
        kind: 'automated',
        subject: `Новый документ на исполнение: вх. № ${1450 + i * 7}`,
        text: `Вам направлен документ на исполнение.\n\nВходящий № ${1450 + i * 7}\nОт: Управление образования г. Заречный\nСрок исполнения: ${5 + (i % 3) * 5} рабочих дней\n\nОткрыть документ: https://sed-zarechny.ru/doc/${1450 + i * 7}`,
        attachments:
          i % 3 === 0
            ? [
                pdfDoc(`Вх. № ${1450 + i * 7}.pdf`, `Входящий документ № ${1450 + i * 7}`, [
                  'О предоставлении информации.',
                  'Просим представить сведения в установленный срок.',
                ]),
              ]
            : [],
      }),
    );
  }
  for (let i = 0; i < 8; i++) {
    letters.push(
      ...single(`bank-${i}`, {
        from: BANK,
        at: c.ago(2 + i * 11, 8, 5),
        kind: 'automated',
        subject: i % 2 ? 'Зачисление на карту' : 'Выписка по счёту карты',
        text:
          i % 2
            ? `Зачисление заработной платы: ${(41230 + i * 150).toLocaleString('ru-RU')} ₽. Карта *4417.`
            : 'Ежемесячная выписка по счёту карты *4417 готова. Посмотреть её можно в интернет-банке.',
      }),
    );
  }
  for (let i = 0; i < 5; i++) {
    letters.push(
      ...single(`portal-${i}`, {
        from: PORTAL,
        at: c.ago(6 + i * 15, 14, 20),
        kind: 'automated',
        subject: `Статус заявления № ${88120 + i}: ${['принято', 'в работе', 'исполнено', 'принято', 'исполнено'][i]}`,
        text: `Заявление № ${88120 + i} «Зачисление в первый класс» — статус изменён. Подробнее в личном кабинете.`,
      }),
    );
  }
  for (let i = 0; i < 6; i++) {
    letters.push(
      ...single(`ticket-${i}`, {
        from: TICKETS,
        at: c.ago(1 + i * 8, 10, 30),
        kind: 'automated',
        subject: `Заявка № ${4466 + i}: ${i % 2 ? 'выполнена' : 'принята в работу'}`,
        text: `Заявка № ${4466 + i} ${i % 2 ? 'выполнена. Оцените, пожалуйста, работу инженера.' : 'принята в работу. Инженер свяжется с вами в течение рабочего дня.'}`,
      }),
    );
  }
  for (let i = 0; i < 5; i++) {
    letters.push(
      ...single(`delivery-${i}`, {
        from: DELIVERY,
        at: c.ago(3 + i * 13, 16, 0),
        kind: 'automated',
        subject: `Заказ № ZR-${5520 + i} ${i % 2 ? 'доставлен' : 'передан курьеру'}`,
        text: `Заказ № ZR-${5520 + i} ${i % 2 ? 'доставлен и передан получателю.' : 'передан курьеру. Ожидайте доставку сегодня с 12:00 до 18:00.'}`,
      }),
    );
  }
  for (let i = 0; i < 3; i++) {
    letters.push(
      ...single(`security-${i}`, {
        from: SECURITY,
        at: c.ago(7 + i * 25, 22, 40),
        kind: 'automated',
        subject: 'Вход в почту с нового устройства',
        text: 'В ваш почтовый ящик выполнен вход с нового устройства (Linux, Firefox, г. Заречный). Если это были не вы, смените пароль.',
      }),
    );
  }
  for (const letter of letters)
    if (c.now - letter.sent_at < 2 * 86_400_000) letter.flags.delete('\\Seen');
  return letters;
}
