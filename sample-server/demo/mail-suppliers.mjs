// Suppliers, equipment and accounts: a styled offer table, a broken
// contract, a letter deleted from the thread, an inline photo of a fault.
import { brokenPdf, csvFile, inlinePicture, pdfDoc, textFile } from './attachments.mjs';
import { thread } from './letters.mjs';
import { ME, P } from './people.mjs';

const offer = `<p>Елена Сергеевна, здравствуйте!</p>
<p>По вашему запросу подготовили предложение на учебники к новому учебному году.</p>
<table style="border-collapse:collapse;font-family:Arial,sans-serif;font-size:13px">
  <tr style="background-color:#1f4e79;color:#ffffff">
    <th style="border:1px solid #9bb7d4;padding:6px">Наименование</th><th style="border:1px solid #9bb7d4;padding:6px">Классы</th>
    <th style="border:1px solid #9bb7d4;padding:6px">Кол-во</th><th style="border:1px solid #9bb7d4;padding:6px">Цена, ₽</th><th style="border:1px solid #9bb7d4;padding:6px">Сумма, ₽</th>
  </tr>
  <tr><td style="border:1px solid #9bb7d4;padding:6px">Алгебра. Базовый уровень</td><td style="border:1px solid #9bb7d4;padding:6px">7–9</td><td style="border:1px solid #9bb7d4;padding:6px">180</td><td style="border:1px solid #9bb7d4;padding:6px">812</td><td style="border:1px solid #9bb7d4;padding:6px">146 160</td></tr>
  <tr style="background-color:#eaf1f8"><td style="border:1px solid #9bb7d4;padding:6px">Русский язык</td><td style="border:1px solid #9bb7d4;padding:6px">5–9</td><td style="border:1px solid #9bb7d4;padding:6px">310</td><td style="border:1px solid #9bb7d4;padding:6px">745</td><td style="border:1px solid #9bb7d4;padding:6px">230 950</td></tr>
  <tr><td style="border:1px solid #9bb7d4;padding:6px">Физика</td><td style="border:1px solid #9bb7d4;padding:6px">7–9</td><td style="border:1px solid #9bb7d4;padding:6px">175</td><td style="border:1px solid #9bb7d4;padding:6px">798</td><td style="border:1px solid #9bb7d4;padding:6px">139 650</td></tr>
  <tr style="background-color:#fff2cc;font-weight:bold"><td style="border:1px solid #9bb7d4;padding:6px" colspan="4">Итого</td><td style="border:1px solid #9bb7d4;padding:6px">516 760</td></tr>
</table>
<p>Срок поставки — 10 рабочих дней после оплаты. Цены действуют до конца месяца.</p>
<p>С уважением,<br>Дарья Егорова<br>менеджер по работе с образовательными учреждениями<br>ООО «Книжный двор»</p>`;

const projector = `<p>Елена Сергеевна, посмотрел проектор в 214.</p>
<p>Сам проектор исправен — на экране заставка «Нет сигнала», вот так:</p>
<p><img src="cid:projector-214@gimn12" alt="Экран проектора"></p>
<p>Перебит кабель HDMI в кабель-канале. Заказал новый кабель у «СетьСервиса», заявка № 4471. До замены можно подключать ноутбук через переходник, он лежит у меня в 305.</p>
<p>Артём</p>`;

export function supplierThreads(c) {
  return [
    ...thread({
      key: 'textbooks',
      subject: 'Учебники на новый учебный год',
      messages: [
        {
          from: P.egorova,
          to: [ME],
          at: c.ago(28, 10, 5),
          html: offer,
          text: 'Елена Сергеевна, здравствуйте!\n\nПо вашему запросу подготовили предложение на учебники к новому учебному году: алгебра 7–9 (180 шт.), русский язык 5–9 (310 шт.), физика 7–9 (175 шт.), итого 516 760 ₽.\n\nСрок поставки — 10 рабочих дней после оплаты. Цены действуют до конца месяца.\n\nС уважением,\nДарья Егорова\nООО «Книжный двор»',
        },
        {
          from: ME,
          to: [P.egorova],
          at: c.ago(27, 9, 30),
          text: `Дарья, добрый день!

Спасибо за предложение. Возможна ли скидка при оплате в этом месяце и поставка не позже середины августа?`,
        },
        {
          from: P.egorova,
          to: [ME],
          at: c.ago(26, 16, 40),
          deleted: true,
          text: `Елена Сергеевна, при оплате до конца месяца скидка 7%, поставка — до 15 августа. Коммерческое предложение с новыми ценами во вложении.`,
          attachments: [
            pdfDoc('КП Книжный двор.pdf', 'Коммерческое предложение ООО «Книжный двор»', [
              'Скидка 7% при оплате до конца месяца.',
              'Итого с учётом скидки: 480 587 ₽.',
              'Поставка до 15 августа.',
            ]),
          ],
        },
        {
          from: ME,
          to: [P.egorova],
          cc: [P.guseva],
          at: c.ago(20, 11, 15),
          text: `Дарья, высылаю заявку. Тамара Ивановна в копии — счёт, пожалуйста, на гимназию.`,
          attachments: [
            csvFile('Заявка на учебники.csv', [
              ['Наименование', 'Классы', 'Количество'],
              ['Алгебра. Базовый уровень', '7–9', '180'],
              ['Русский язык', '5–9', '310'],
              ['Физика', '7–9', '175'],
            ]),
          ],
        },
        {
          from: P.guseva,
          to: [ME, P.egorova],
          at: c.ago(19, 9, 10),
          text: `Дарья, добрый день. Счёт нужен с НДС, на реквизиты во вложении. Оплатим в течение пяти рабочих дней после получения.

Т. И. Гусева, главный бухгалтер`,
          attachments: [
            textFile(
              'Реквизиты гимназии.txt',
              'МАОУ «Гимназия № 12»\nИНН 6639012345, КПП 663901001\nр/с 03234643657380006200\nУФК по Свердловской области\nБИК 016577551\nЮридический адрес: 624250, г. Заречный, ул. Ленина, д. 12\n',
            ),
          ],
        },
        {
          from: P.egorova,
          to: [ME],
          cc: [P.guseva],
          at: c.ago(12, 15, 55),
          text: `Елена Сергеевна, Тамара Ивановна, счёт и договор во вложении.

Договор подпишите, пожалуйста, и пришлите скан.`,
          attachments: [
            pdfDoc('Счёт № 1187.pdf', 'Счёт на оплату № 1187', [
              'Поставщик: ООО «Книжный двор»',
              'Покупатель: МАОУ «Гимназия № 12»',
              'Учебная литература по заявке — 480 587 ₽, в том числе НДС 10%.',
              'Оплатить в течение 5 рабочих дней.',
            ]),
            brokenPdf('Договор поставки.pdf', 'Договор поставки'),
          ],
        },
      ],
    }),
    ...thread({
      key: 'projector-214',
      subject: 'Проектор в 214 кабинете',
      messages: [
        {
          from: ME,
          to: [P.kuznetsov],
          at: c.ago(4, 8, 5),
          text: `Артём, в 214 кабинете проектор не показывает изображение с компьютера — синий экран. У Ольги Петровны сегодня там четыре урока. Посмотрите, пожалуйста, на перемене.`,
        },
        {
          from: P.kuznetsov,
          to: [ME],
          at: c.ago(4, 10, 40),
          html: projector,
          inline: [inlinePicture('projector-214@gimn12', 'projectorScreen')],
          text: 'Елена Сергеевна, посмотрел проектор в 214.\n\nСам проектор исправен — на экране заставка «Нет сигнала». Перебит кабель HDMI в кабель-канале. Заказал новый кабель у «СетьСервиса», заявка № 4471. До замены можно подключать ноутбук через переходник, он лежит у меня в 305.\n\nАртём',
          quote: false,
        },
        {
          from: P.romanov,
          to: [ME],
          cc: [P.kuznetsov],
          at: c.ago(1, 13, 25),
          text: `Добрый день.

По заявке № 4471: кабель HDMI 15 м доставлен. Монтаж завтра с 8:00 до 9:00, прошу обеспечить доступ в кабинет 214.

Павел Романов, инженер ООО «СетьСервис»`,
          quote: false,
        },
      ],
    }),
    ...thread({
      key: 'advance-report',
      subject: 'Авансовый отчёт за курсы',
      messages: [
        {
          from: P.guseva,
          to: [ME],
          at: c.ago(7, 9, 40),
          html: `<p>Елена Сергеевна, по вашей командировке на курсы нужен авансовый отчёт до 25 числа.</p>
<table cellpadding="5" cellspacing="0" style="border:1px solid #c9c9c9">
<tr style="background:#f2f2f2"><td style="border-bottom:1px solid #c9c9c9"><b>Статья</b></td><td style="border-bottom:1px solid #c9c9c9"><b>Выдано, ₽</b></td><td style="border-bottom:1px solid #c9c9c9"><b>Нужны документы</b></td></tr>
<tr><td>Проезд</td><td>2 480</td><td>билеты туда и обратно</td></tr>
<tr><td>Проживание</td><td>6 300</td><td>счёт гостиницы и чек</td></tr>
<tr><td>Суточные</td><td>2 100</td><td>—</td></tr>
</table>
<p>Т. И. Гусева</p>`,
          text: 'Елена Сергеевна, по вашей командировке на курсы нужен авансовый отчёт до 25 числа.\n\nПроезд — 2 480 ₽ (билеты туда и обратно)\nПроживание — 6 300 ₽ (счёт гостиницы и чек)\nСуточные — 2 100 ₽\n\nТ. И. Гусева',
        },
        {
          from: ME,
          to: [P.guseva],
          at: c.ago(6, 8, 10),
          text: `Тамара Ивановна, занесу документы в четверг. Чек гостиницы потерялся — подойдёт ли справка из гостиницы?`,
        },
        {
          from: P.guseva,
          to: [ME],
          at: c.ago(6, 11, 30),
          text: `Справка подойдёт, если в ней указаны даты проживания и сумма. Жду в четверг.`,
        },
      ],
    }),
  ];
}
