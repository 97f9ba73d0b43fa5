// Conversations already held when the server starts: a chat from yesterday
// and a question about the mail from last week.
import { DAY, HOUR, MINUTE } from '../lib/time.mjs';

export function demoChat(chat, start) {
  const yesterday = chat.create({ mode: 'chat', title: 'План на четверг', at: start - DAY });
  chat.add(yesterday, { role: 'user', content: 'Что у меня в четверг после обеда?' });
  chat.add(yesterday, {
    role: 'assistant',
    content:
      'В четверг после обеда:\n\n| Когда | Что |\n|---|---|\n| 14:00 | Методическое объединение — каб. 214 |\n| 16:30 | Встреча с родительским комитетом |\n\nМежду ними есть окно в полтора часа.',
  });
  const older = chat.create({
    mode: 'chat',
    title: 'Замена уроков',
    at: start - 3 * DAY - 2 * HOUR,
  });
  chat.add(older, { role: 'user', content: 'Кто заменяет Соколова на этой неделе?' });
  chat.add(older, {
    role: 'assistant',
    content:
      'Уроки Соколова распределены между **Лебедевой** и **Кузнецовым**; расписание замен пришло письмом от секретаря.',
  });
  const rag = chat.create({
    mode: 'email_rag',
    title: 'Пробный ОГЭ',
    at: start - 6 * DAY - 40 * MINUTE,
  });
  chat.add(rag, { role: 'user', content: 'Когда пробный ОГЭ по математике?' });
  chat.add(rag, {
    role: 'assistant',
    content:
      'Управление образования прислало график пробного ОГЭ по математике вместе с приказом № 214 [1].',
  });
  // The stored times follow the conversations, not the moment the demo was built.
  for (const [session, at] of [
    [yesterday, start - DAY],
    [older, start - 3 * DAY - 2 * HOUR],
    [rag, start - 6 * DAY - 40 * MINUTE],
  ]) {
    session.updated_at = at;
    session.messages.forEach(
      (m, i) => (m.created_at = at - (session.messages.length - i) * MINUTE),
    );
  }
}
