// Chat sessions with their messages, the search relevance marks, and what
// the tests asked the next answers to do.
import { HttpError } from '../lib/http.mjs';
import { newId } from '../lib/ids.mjs';
import { iso } from '../lib/time.mjs';

export const MODES = ['chat', 'email_rag'];
export const NEW_TITLE = { chat: 'Новый чат', email_rag: 'Новый запрос' };
const TITLE_LENGTH = 60;

export class Chat {
  #sessions = new Map();
  marks = [];
  // Test-only: scripts for the next answers, and every message as it arrived.
  scripts = [];
  received = [];

  constructor(clock, defaultModel) {
    this.clock = clock;
    this.defaultModel = defaultModel;
  }

  create({ mode, model = this.defaultModel, title = null, at = this.clock() }) {
    const session = {
      id: newId(),
      title: title ?? NEW_TITLE[mode],
      titled: title !== null,
      mode,
      model,
      updated_at: at,
      messages: [],
    };
    this.#sessions.set(session.id, session);
    return session;
  }

  get(id) {
    const session = this.#sessions.get(String(id).toLowerCase());
    if (!session) throw new HttpError(404, 'Беседа не найдена');
    return session;
  }

  remove(id) {
    this.get(id);
    this.#sessions.delete(String(id).toLowerCase());
  }

  list(mode) {
    return [...this.#sessions.values()]
      .filter((s) => !mode || s.mode === mode)
      .sort((a, b) => b.updated_at - a.updated_at)
      .map((s) => this.view(s));
  }

  add(session, message) {
    const record = {
      id: newId(),
      created_at: this.clock(),
      attachments: [],
      sources: [],
      artifact: null,
      ...message,
    };
    session.messages.push(record);
    session.updated_at = record.created_at;
    // The first question names the conversation.
    if (!session.titled && message.role === 'user') {
      const flat = message.content.replace(/\s+/g, ' ').trim();
      session.title = flat.length > TITLE_LENGTH ? `${flat.slice(0, TITLE_LENGTH - 1)}…` : flat;
      session.titled = true;
    }
    return record;
  }

  view(s, withMessages = false) {
    const view = {
      id: s.id,
      title: s.title,
      mode: s.mode,
      model: s.model,
      updated_at: iso(s.updated_at),
    };
    if (withMessages)
      view.messages = s.messages.map((m) => ({
        ...m,
        created_at: iso(m.created_at),
      }));
    return view;
  }
}
