// The mailbox owner and the people she writes with. The owner is a deputy
// head of a town gymnasium: colleagues, parents, the education office,
// suppliers, and the machines that send mail to a school.
const person = (name, address) => ({ name, address });

export const ME = person('Елена Морозова', 'e.morozova@gimn12-zar.ru');
export const SIGNATURE =
  'Елена Сергеевна Морозова\nзаместитель директора по учебной работе\nГимназия № 12 г. Заречный\n+7 (34377) 2-14-58';

export const P = {
  pavlov: person('Андрей Николаевич Павлов', 'a.pavlov@gimn12-zar.ru'),
  guseva: person('Тамара Ивановна Гусева', 'buh@gimn12-zar.ru'),
  sokolov: person('Дмитрий Соколов', 'd.sokolov@gimn12-zar.ru'),
  lebedeva: person('Ольга Петровна Лебедева', 'o.lebedeva@gimn12-zar.ru'),
  kuznetsov: person('Артём Кузнецов', 'a.kuznetsov@gimn12-zar.ru'),
  nikitina: person('Светлана Никитина', 's.nikitina@gimn12-zar.ru'),
  secretary: person('Марина Иванова (приёмная)', 'secretary@gimn12-zar.ru'),
  belova: person('Ирина Белова', 'i.belova@gimn12-zar.ru'),
  info: person('Гимназия № 12 — общий ящик', 'info@gimn12-zar.ru'),
  kovaleva: person('Наталья Юрьевна Ковалёва', 'n.kovaleva@uo-zarechny.ru'),
  uo: person('Управление образования г. Заречный', 'uo@uo-zarechny.ru'),
  fedorov: person('Игорь Фёдоров', 'igor.fedorov@mail.ru'),
  smirnova: person('Анна Смирнова', 'anna.smirnova84@yandex.ru'),
  orlov: person('Максим Орлов', 'm.orlov.zar@gmail.com'),
  zaitseva: person('Юлия Зайцева', 'yulia.zaitseva@mail.ru'),
  akhmedov: person('Руслан Ахмедов', 'r.akhmedov@yandex.ru'),
  popova: person('Вера Попова', 'vera.popova@bk.ru'),
  egorova: person('Дарья Егорова, «Книжный двор»', 'd.egorova@knizhny-dvor.ru'),
  ottisk: person('Типография «Оттиск»', 'zakaz@ottisk-print.ru'),
  iro: person('Институт развития образования — курсы', 'kursy@iro-obl.ru'),
  museum: person('Краеведческий музей, экскурсионный отдел', 'excursion@kraeved-muzey.ru'),
  romanov: person('Павел Романов, «СетьСервис»', 'p.romanov@setservis.ru'),
  unknown: person('', 'no-reply-7731@mailer-host.net'),
};

// Parents who write one-off questions; the children are in the classes named.
export const PARENTS = [
  ['Ольга Васильева', 'olga.vasilieva77@mail.ru', 'Кирилл', '7А'],
  ['Сергей Николаев', 's.nikolaev@yandex.ru', 'Дарья', '5Б'],
  ['Татьяна Кравец', 'kravets.tanya@gmail.com', 'Егор', '8В'],
  ['Алексей Белоусов', 'belousov.aleks@mail.ru', 'Полина', '6А'],
  ['Наталья Григорьева', 'n.grigorieva@bk.ru', 'Тимофей', '9Б'],
  ['Ирина Щербакова', 'irina.sherbakova@yandex.ru', 'Варвара', '10А'],
  ['Денис Медведев', 'medvedev.den@gmail.com', 'Артём', '7Б'],
  ['Марина Киселёва', 'kiseleva.m@mail.ru', 'София', '5А'],
  ['Павел Андреев', 'p.andreev84@yandex.ru', 'Матвей', '8А'],
  ['Елена Титова', 'titova.elena@inbox.ru', 'Алиса', '6Б'],
  ['Виктор Комаров', 'v.komarov@mail.ru', 'Никита', '11А'],
  ['Светлана Макарова', 'makarova.sveta@gmail.com', 'Ева', '9А'],
  ['Роман Жуков', 'roman.zhukov@yandex.ru', 'Лев', '5В'],
  ['Людмила Фролова', 'l.frolova@bk.ru', 'Мария', '10Б'],
  ['Константин Соловьёв', 'solovyev.k@mail.ru', 'Иван', '7В'],
  ['Оксана Воробьёва', 'oksana.vorobieva@yandex.ru', 'Анна', '8Б'],
].map(([name, address, child, grade]) => ({ ...person(name, address), child, grade }));
