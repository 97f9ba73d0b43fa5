// The cloud teacher: a preview of exactly what would be sent, a ticket for
// it, and the paid answer only for a ticket the owner confirmed.
import { HttpError } from '../lib/http.mjs';
import { newId } from '../lib/ids.mjs';
import { HOUR } from '../lib/time.mjs';
import { flag, integer, text } from '../lib/validate.mjs';

export const TEACHER_MODELS = ['deepseek-v3', 'qwen3-235b'];
const RATES = {
  'deepseek-v3': { input: 27.5, output: 110 },
  'qwen3-235b': { input: 18, output: 72 },
};
const TICKET_MS = HOUR;

export const TEACHER_PROMPT =
  'Перепиши черновик ответа так, чтобы он сохранил всё содержание и звучал как ответ автора. Не добавляй фактов, которых нет в истории.';

// Addresses and telephone numbers never leave the server.
export const masked = (text) =>
  text
    .replace(/[^\s<>@]+@[^\s<>@]+\.[^\s<>@]+/g, '[адрес]')
    .replace(/\+?\d[\d\s()-]{8,}\d/g, '[телефон]');

const neutralDraft = (reply) =>
  `Здравствуйте!\n\n${reply.split('\n').slice(1, 3).join(' ').trim() || 'Спасибо за письмо.'}\n\nС уважением`;

export class Teacher {
  #tickets = new Map();

  constructor(clock) {
    this.clock = clock;
  }

  preview(body, train) {
    const model = text(body, 'model', { required: true, max: 100 });
    if (!TEACHER_MODELS.includes(model)) throw new HttpError(422, 'Неизвестная модель учителя');
    const offset = integer(body, 'offset', { min: 0, max: 1_000_000, fallback: 0 });
    if (train.length === 0) throw new HttpError(422, 'В обучающей части выборки нет примеров');
    const example = train[offset % train.length];
    const reply = example.messages.at(-1).content;
    const sent = masked(`Черновик:\n${neutralDraft(reply)}\n\nОтвет автора:\n${reply}`);
    const ticket = newId();
    this.#tickets.set(ticket, { example, model, sent, until: this.clock() + TICKET_MS });
    return { ticket, rates: RATES[model], prompt: TEACHER_PROMPT, masked: sent };
  }

  send(body) {
    if (!flag(body, 'confirmed', false)) {
      throw new HttpError(422, 'Отправка не подтверждена: отметьте, что проверили текст');
    }
    const id = text(body, 'ticket', { required: true, max: 64 });
    const ticket = this.#tickets.get(id);
    if (!ticket || ticket.until < this.clock()) {
      throw new HttpError(410, 'Предпросмотр устарел: подготовьте его заново');
    }
    this.#tickets.delete(id);
    const answer = ticket.example.messages.at(-1).content;
    const draft = neutralDraft(answer);
    return {
      answer,
      draft,
      tokens: { input: Math.ceil(ticket.sent.length / 3), output: Math.ceil(draft.length / 3) },
      pair: { example_id: ticket.example.id, model: ticket.model, draft, answer },
    };
  }
}
