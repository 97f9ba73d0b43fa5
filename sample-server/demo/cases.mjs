// Requests that reached the school's shared mailbox over the past year and
// were forwarded to the owner, most of them answered. They sit in the
// mailbox like any letter; the case base pairs each with its reply. Coming
// through an address like info@, the sorting counts them as machine noise
// (which "Пересчёт меток обращений" exists to undo), so they stay out of the
// personal lists and the correspondence corpus.
import { DAY, HOUR } from '../lib/time.mjs';
import { forwarded, thread } from './letters.mjs';
import { ME, P, PARENTS } from './people.mjs';
import { seeded } from './random.mjs';

// Authors beyond the parents the owner corresponds with directly.
const WRITERS = [
  ...PARENTS,
  ...[
    ['Гульнара Сафина', 'g.safina@mail.ru', 'Амир', '3Б'],
    ['Андрей Полищук', 'polischuk.a@yandex.ru', 'Вероника', '4А'],
    ['Яна Лаптева', 'yana.lapteva@gmail.com', 'Тихон', '2В'],
    ['Михаил Дорофеев', 'dorofeev.m@bk.ru', 'Злата', '1А'],
    ['Кристина Ершова', 'k.ershova@inbox.ru', 'Савелий', '6В'],
    ['Геннадий Ушаков', 'g.ushakov@mail.ru', 'Ульяна', '9В'],
  ].map(([name, address, child, grade]) => ({ name, address, child, grade })),
];

const TOPICS = [
  {
    subject: () => 'Приём в первый класс',
    ask: (p) =>
      `Здравствуйте!\n\nПодскажите, пожалуйста, когда начинается приём заявлений в первый класс и какие документы нужны. Мы живём не в микрорайоне гимназии, есть ли у нас шанс?\n\n${p.name}`,
    answer: () =>
      `Добрый день!\n\nПриём заявлений для детей из закреплённого микрорайона идёт с 1 апреля по 30 июня, для остальных — с 6 июля при наличии свободных мест. Нужны заявление, свидетельство о рождении, документ о регистрации по месту жительства и СНИЛС ребёнка. Подать можно через Госуслуги или в приёмной, кабинет 101.`,
  },
  {
    subject: (p) => `Справка для соцзащиты: ${p.child}, ${p.grade}`,
    ask: (p) =>
      `Добрый день.\n\nНужна справка с места учёбы для соцзащиты, ${p.child}, ${p.grade}. Можно ли заказать её по почте и забрать в пятницу?\n\n${p.name}`,
    answer: () =>
      `Здравствуйте!\n\nДа, справку подготовят к пятнице, забрать её можно в приёмной с 9:00 до 16:00. Возьмите с собой паспорт.`,
  },
  {
    subject: (p) => `Перевод в другую школу: ${p.child}, ${p.grade}`,
    ask: (p) =>
      `Здравствуйте.\n\nМы переезжаем в другой город, ребёнок (${p.child}, ${p.grade}) переходит в другую школу. Какие документы нужно забрать и как оформить выбытие?\n\n${p.name}`,
    answer: () =>
      `Добрый день!\n\nНужно написать заявление об отчислении в порядке перевода — бланк в приёмной. В день подачи заявления вам выдадут личное дело, ведомость текущих оценок и медицинскую карту. Если новая школа уже известна, укажите её в заявлении.`,
  },
  {
    subject: () => 'Льготное питание',
    ask: (p) =>
      `Добрый день!\n\nУ нас многодетная семья. Положено ли ${p.child} (${p.grade}) бесплатное питание и куда нести документы?\n\n${p.name}`,
    answer: () =>
      `Здравствуйте!\n\nДа, детям из многодетных семей положено бесплатное горячее питание. Принесите социальному педагогу (кабинет 108) заявление и удостоверение многодетной семьи, питание начнётся со следующего месяца.`,
  },
  {
    subject: (p) => `Пропуск уроков по болезни: ${p.child}, ${p.grade}`,
    ask: (p) =>
      `Здравствуйте!\n\nРебёнок (${p.child}, ${p.grade}) болел две недели, справка есть. Как теперь быть с пропущенными контрольными и можно ли получить задания на дом?\n\n${p.name}`,
    answer: (p) =>
      `Добрый день!\n\nСправку передайте классному руководителю ${p.grade}. Пропущенные контрольные ${p.child} напишет в течение двух недель по договорённости с учителями, задания уже есть в электронном журнале.`,
  },
  {
    subject: () => 'Школьная форма',
    ask: (p) =>
      `Здравствуйте.\n\nСкажите, обязательна ли единая форма в ${p.grade} и где её покупают? В прошлом году была другая.\n\n${p.name}`,
    answer: () =>
      `Добрый день!\n\nДа, форма обязательна: тёмно-синий жакет или жилет с эмблемой гимназии. В этом году её шьёт ателье «Силуэт» на улице Ленина, 14, образцы есть у классных руководителей.`,
  },
  {
    subject: () => 'Олимпиада по математике',
    ask: (p) =>
      `Добрый вечер!\n\n${p.child} из ${p.grade} хочет участвовать в городской олимпиаде по математике. Как записаться и когда школьный этап?\n\n${p.name}`,
    answer: () =>
      `Здравствуйте!\n\nШкольный этап пройдёт в третью неделю октября, записаться можно у учителя математики. Победители и призёры школьного этапа проходят на городской.`,
  },
  {
    subject: () => 'Шум от ремонта в спортзале',
    ask: (p) =>
      `Здравствуйте.\n\nДети жалуются, что во время уроков в соседнем с ${p.grade} кабинете идёт ремонт и очень шумно, невозможно писать контрольные. Сколько это продлится?\n\n${p.name}`,
    answer: () =>
      `Добрый день!\n\nСпасибо, что сообщили. Шумные работы перенесли на время после 15:00, ремонт закончится к концу месяца. Контрольные на этой неделе проведём в другом кабинете.`,
  },
  {
    subject: (p) => `Потерянная куртка: ${p.child}, ${p.grade}`,
    ask: (p) =>
      `Добрый день!\n\nВ пятницу ребёнок (${p.child}, ${p.grade}) оставил в раздевалке синюю куртку, в понедельник её уже не было. Может быть, её кто-то нашёл?\n\n${p.name}`,
    answer: () =>
      `Здравствуйте!\n\nНайденные вещи собирают у вахтёра на первом этаже. Загляните туда — синяя куртка на этой неделе была.`,
  },
  {
    subject: () => 'Расписание консультаций перед ОГЭ',
    ask: (p) =>
      `Здравствуйте!\n\n${p.child} сдаёт ОГЭ в этом году. Где посмотреть расписание консультаций и есть ли пробные экзамены?\n\n${p.name}`,
    answer: () =>
      `Добрый день!\n\nРасписание консультаций висит на стенде у учительской и на сайте гимназии в разделе «ГИА». Пробные экзамены по русскому языку и математике пройдут в феврале, о датах сообщат классные руководители.`,
  },
  {
    subject: () => 'Копия аттестата',
    ask: (p) =>
      `Здравствуйте.\n\nЯ выпускница гимназии, потеряла аттестат. Как получить дубликат и сколько это займёт?\n\n${p.name}`,
    answer: () =>
      `Добрый день!\n\nНапишите заявление на имя директора о выдаче дубликата — его можно подать в приёмной или прислать скан на этот адрес. Дубликат готовят около месяца, мы позвоним, когда он будет готов.`,
  },
  {
    subject: () => 'Продлёнка для младших',
    ask: (p) =>
      `Добрый день!\n\nЕсть ли в гимназии группа продлённого дня для ${p.grade} и до скольки она работает?\n\n${p.name}`,
    answer: () =>
      `Здравствуйте!\n\nГруппа продлённого дня работает для 1–4 классов до 18:00, с обедом и прогулкой. Записаться можно у воспитателя группы, кабинет 112.`,
  },
];

// Replies too short to teach the drafting anything.
const SHORT_ANSWERS = [
  'Добрый день! Приняла, передала коллегам.',
  'Здравствуйте! Спасибо, ответили по телефону.',
  'Добрый день! Вопрос решён.',
];

// `count` requests between `fromDay` and `toDay` days ago; `seed` keeps each
// batch different and the same on every start.
export function archivedCases(c, { count, fromDay, toDay, seed }) {
  const rnd = seeded(seed);
  const letters = [];
  for (let i = 0; i < count; i += 1) {
    const writer = rnd.pick(WRITERS);
    const topic = rnd.pick(TOPICS);
    const days = fromDay + Math.floor(((toDay - fromDay) * i) / count) + rnd.int(0, 2);
    const wroteAt = c.ago(days, rnd.int(7, 18), rnd.int(0, 59));
    const subject = topic.subject(writer);
    const messages = [
      {
        from: P.info,
        to: [ME],
        at: wroteAt + rnd.int(1, 3) * HOUR,
        case: true,
        subject: `Fwd: ${subject}`,
        text: forwarded(writer, wroteAt, subject, topic.ask(writer)),
      },
    ];
    if (rnd.chance(0.72)) {
      messages.push({
        from: ME,
        to: [{ name: writer.name, address: writer.address }],
        at: wroteAt + rnd.int(1, 3) * DAY,
        subject: `Re: ${subject}`,
        text: rnd.chance(0.12) ? rnd.pick(SHORT_ANSWERS) : topic.answer(writer),
      });
    }
    letters.push(
      ...thread({
        key: `case-${seed}-${i}`,
        subject: `Fwd: ${subject}`,
        kind: 'automated',
        messages,
      }),
    );
  }
  return letters;
}

// A few pairs the owner has switched off: answers she would not repeat.
export function demoHiddenPairs(cases) {
  const pairs = cases.list(200);
  for (const index of [3, 11, 27, 40]) {
    if (pairs[index]) cases.setHidden(pairs[index].source_email_id, true);
  }
}
