// Rules of the reply dock: whom a reply goes to, how a prepared reply is asked for, and how
// its preparation is described.

import type { DraftContent, ReplyMode } from '../drafts/draftTypes';
import type { Letter } from '../mailTypes';

export function offersReplyAll(letter: Letter): boolean {
  const to = letter.reply_all?.to ?? [];
  const cc = letter.reply_all?.cc ?? [];
  return to.length > 0 && (to.length > 1 || cc.length > 0);
}

export interface Recipients {
  to: string[];
  cc: string[];
}

export function replyRecipients(letter: Letter, toAll: boolean): Recipients {
  if (toAll && offersReplyAll(letter)) {
    return { to: letter.reply_all?.to ?? [], cc: letter.reply_all?.cc ?? [] };
  }
  return { to: letter.from_addr ? [letter.from_addr.toLowerCase()] : [], cc: [] };
}

/**
 * The recipients a reply goes to while the user has not chosen their own, written into the
 * draft as well so that the stored reply (on the drafts page, say) names them.
 */
export function defaultRecipients(
  letter: Letter,
  toAll: boolean,
): Pick<DraftContent, 'toAll' | 'to' | 'cc'> {
  return { toAll, ...replyRecipients(letter, toAll) };
}

/** Which button asked for the reply. */
export type PrepareTrigger = 'ai' | 'case' | 'instruction' | 'regenerate';

export interface PrepareRequest {
  mode: ReplyMode;
  body: { instruction: string | null; use_cases: boolean };
}

/** The panel's instruction always travels with the request, whichever button was pressed. */
export function prepareRequest(
  trigger: PrepareTrigger,
  instruction: string | undefined,
  letter: Letter,
): PrepareRequest {
  const text = instruction?.trim() || null;
  const caseSource = !!letter.is_case_source;
  const useCases =
    trigger === 'case' || (caseSource && (trigger === 'instruction' || trigger === 'regenerate'));
  const mode: ReplyMode = text ? 'ai_instruction' : trigger === 'case' ? 'ai_case' : 'ai';
  return { mode, body: { instruction: text, use_cases: useCases } };
}

const ACTIVITY: Record<string, string> = {
  correspondence_corpus: 'Корпус заканчивает текущую часть. Ваш ответ следующий.',
  style_profile: 'Модель завершает профиль стиля. Ваш ответ в очереди.',
  email_index: 'Модель занята индексацией писем. Ваш ответ в очереди.',
  email_reindex: 'Модель занята индексацией писем. Ваш ответ в очереди.',
  reply_cases: 'Модель завершает разбор обращений. Ваш ответ в очереди.',
  adapter_train: 'Модель занята обучением стиля. Его можно приостановить в «Моём контексте».',
};

export function activityText(type: string | null | undefined): string {
  return (type && ACTIVITY[type]) || 'Готовлю ответ…';
}

/** Counts arrive as numbers or as the lists themselves. */
function count(value: unknown): number {
  if (Array.isArray(value)) return value.length;
  return typeof value === 'number' && Number.isFinite(value) ? value : 0;
}

const text = (value: unknown): string => (typeof value === 'string' ? value.trim() : '');

/** One part of the details line: a Russian text, or a Russian label and its value. */
export type DetailPart = { text: string; value?: string | number };

export function preparationDetails(meta: Record<string, unknown> | null | undefined): DetailPart[] {
  if (!meta) return [];
  const parts: DetailPart[] = [];
  const add = (label: string, value?: string | number) => parts.push({ text: label, value });
  if (text(meta.signed_as)) add('От имени: ', text(meta.signed_as));
  if (text(meta.model)) parts.push({ text: text(meta.model) });
  if (meta.adapter || meta.used_adapter) add('мой стиль');
  if (meta.used_forwarded) add('по тексту обращения');
  const files = count(meta.attachments_used ?? meta.attachments);
  if (files) add('Вложений: ', files);
  const cases = count(meta.cases_used ?? meta.cases);
  if (cases) add('Обращений: ', cases);
  if (meta.used_instructions !== undefined) {
    add(meta.used_instructions ? 'по методичке' : 'без методички');
  }
  const lessons = count(meta.lessons_used ?? meta.lessons);
  if (lessons) add('Выводов из правок: ', lessons);
  if (meta.used_history && count(meta.thread_size)) {
    add('Писем в переписке: ', count(meta.thread_size));
  }
  if (count(meta.corpus_examples)) add('Образцов из корпуса: ', count(meta.corpus_examples));
  if (count(meta.similar_replies)) {
    add('Похожих писем с моими ответами: ', count(meta.similar_replies));
  } else if (count(meta.style_examples)) {
    add('Образцов стиля: ', count(meta.style_examples));
  }
  if (meta.used_profile !== undefined)
    add(meta.used_profile ? 'в твоём стиле' : 'без профиля стиля');
  if (!meta.used_about && !meta.used_instructions) add('роль не задана');
  return parts;
}

export type TriageTone = 'danger' | 'priority' | 'plain' | 'success';

export function triageTone(action: string | null | undefined): TriageTone {
  const value = (action ?? '').trim().toUpperCase();
  if (value.startsWith('ЭСКАЛАЦИЯ')) return 'danger';
  if (value.startsWith('НА ПРОВЕРКУ')) return 'priority';
  if (value.startsWith('ОТВЕТ НЕ НУЖЕН')) return 'plain';
  return 'success';
}
