// Application settings and the mail account, as the settings page edits
// them. Known keys are checked; others are kept as sent.
import { HttpError } from '../lib/http.mjs';
import { isAddress } from '../lib/validate.mjs';

const bool = (v) => typeof v === 'boolean';
const number =
  (min, max, integer = false) =>
  (v) =>
    typeof v === 'number' &&
    Number.isFinite(v) &&
    v >= min &&
    v <= max &&
    (!integer || Number.isInteger(v));
const name = (v) => typeof v === 'string' && v.trim() !== '';
const strings = (check) => (v) =>
  Array.isArray(v) && v.every((s) => typeof s === 'string' && check(s));

const RULES = {
  'mail.signature_html': (v) => typeof v === 'string',
  'ui.nav_order': strings((s) => s.startsWith('/')),
  'cases.source_addresses': strings(isAddress),
  'ollama.chat_model': name,
  'ollama.draft_model': name,
  'ollama.categorize_model': name,
  'ollama.embed_model': name,
  'ollama.rerank_model': name,
  'ollama.summary_model': name,
  'sync.enabled': bool,
  'sync.interval_seconds': number(30, 86_400, true),
  'index.only_personal': bool,
  'style.rebuild_every_sent': number(0, 10_000, true),
  'rag.sent_boost': number(1, 5),
  'style.sample_size': number(0, 5000, true),
  'draft.proofread': bool,
  'rag.rerank': bool,
  'rag.candidates': number(5, 100, true),
  'rag.top_k': number(1, 30, true),
  'profile.about': (v) => typeof v === 'string',
  'draft.instructions': (v) => typeof v === 'string',
  'corpus.auto_enabled': bool,
};

export const MODELS = [
  'qwen2.5:14b',
  'qwen2.5:7b',
  'llama3.1:8b',
  'gemma2:9b',
  'bge-m3',
  'bge-reranker-v2-m3',
];

export function defaultSettings() {
  return {
    'mail.signature_html':
      '<table><tr><td><img src="cid:logo" width="48" height="48" alt=""></td><td style="padding-left:10px"><b>Елена Сергеевна Морозова</b><br>заместитель директора по учебной работе<br>Гимназия № 12 г. Заречный<br>+7 (34377) 2-14-58</td></tr></table>',
    'ui.nav_order': [],
    'cases.source_addresses': ['info@gimn12-zar.ru'],
    'ollama.chat_model': 'qwen2.5:14b',
    'ollama.draft_model': 'qwen2.5:14b',
    'ollama.categorize_model': 'qwen2.5:7b',
    'ollama.embed_model': 'bge-m3',
    'ollama.rerank_model': 'bge-reranker-v2-m3',
    'ollama.summary_model': 'qwen2.5:7b',
    'sync.enabled': true,
    'sync.interval_seconds': 300,
    'index.only_personal': true,
    'style.rebuild_every_sent': 25,
    'rag.sent_boost': 1.5,
    'style.sample_size': 400,
    'draft.proofread': true,
    'rag.rerank': true,
    'rag.candidates': 40,
    'rag.top_k': 8,
    'profile.about':
      'Заместитель директора по учебной работе гимназии № 12. Отвечаю за расписание, ГИА, олимпиады и обращения родителей.',
    'profile.context_items': [],
    'draft.instructions': '',
    'corpus.auto_enabled': false,
  };
}

// Applies a partial update; nothing changes when any value is refused.
export function applySettings(settings, changes) {
  for (const [key, value] of Object.entries(changes)) {
    const rule = RULES[key];
    if (rule && !rule(value)) throw new HttpError(422, `Недопустимое значение настройки «${key}»`);
  }
  Object.assign(settings, structuredClone(changes));
  return settings;
}
