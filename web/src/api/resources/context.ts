// What the user teaches the assistant: the profile text, rules and facts, the playbook for
// drafts, the style profile, suggestions drawn from sent mail and the sample letters.
import { callJson } from '../client';
import { counts, figure } from './answerShape';
import { sendJson } from './send';
import { isRow, list, requiredText, row, text, type Row } from './shape';

export type ContextKind = 'rule' | 'fact';

/** A rule or fact found in sent mail; members it brings beyond these are kept as they came. */
export interface Suggestion {
  kind: ContextKind;
  text: string;
  valid_until?: string;
  source_email_id?: string;
  [member: string]: unknown;
}

/** A rule or fact of the user's context. */
export interface ContextItem extends Suggestion {
  id: string;
  enabled: boolean;
}

export interface ContextSettings {
  all: Row;
  about: string;
  items: ContextItem[];
  instructions: string;
}

export interface StyleProfile {
  summary: string;
  built_from_count: number;
}

export interface ExemplarStats {
  total: number | null;
  by_type: Record<string, number>;
}

export interface ImportResult {
  imported: number;
  total: number;
  skipped: number;
}

const kindOf = (value: unknown): ContextKind | null =>
  value === 'rule' || value === 'fact' ? value : null;

// Members read on their own; a suggestion's id and switch are the page's to give.
const OWN_MEMBERS = new Set(['id', 'enabled', 'kind', 'text', 'valid_until', 'source_email_id']);

function suggestion(value: unknown): Suggestion | null {
  if (!isRow(value)) return null;
  const kind = kindOf(value.kind);
  if (kind === null || typeof value.text !== 'string') return null;
  const rest = Object.fromEntries(Object.entries(value).filter(([key]) => !OWN_MEMBERS.has(key)));
  const { valid_until, source_email_id } = value;
  return {
    ...rest,
    kind,
    text: value.text,
    ...(typeof valid_until === 'string' ? { valid_until } : {}),
    ...(typeof source_email_id === 'string' ? { source_email_id } : {}),
  };
}

function item(value: unknown): ContextItem | null {
  if (!isRow(value) || typeof value.id !== 'string') return null;
  const base = suggestion(value);
  return base ? { ...base, id: value.id, enabled: value.enabled !== false } : null;
}

/**
 * Reads the settings answer strictly: settings that are not an object are refused, since saving
 * over an empty reading would erase the user's context. Items of an unknown shape are left out.
 */
export function parseSettings(answer: unknown): ContextSettings {
  const settings = row(row(answer).settings);
  return {
    all: settings,
    about: text(settings['profile.about']) ?? '',
    items: list(settings['profile.context_items'])
      .map(item)
      .filter((i): i is ContextItem => i !== null),
    instructions: text(settings['draft.instructions']) ?? '',
  };
}

export const fetchContextSettings = async () => parseSettings(await callJson('/api/settings'));

export async function saveContext(changes: Row): Promise<ContextSettings> {
  return parseSettings(await sendJson('PUT', '/api/settings', changes));
}

export async function fetchStyleProfile(): Promise<StyleProfile> {
  const answer = row(await callJson('/api/style-profile'));
  return { summary: text(answer.summary) ?? '', built_from_count: figure(answer.built_from_count) };
}

export async function findSuggestions(): Promise<Suggestion[]> {
  const answer = row(await sendJson('POST', '/api/settings/context/suggestions'));
  return list(answer.suggestions)
    .map(suggestion)
    .filter((s): s is Suggestion => s !== null);
}

export const startStyleProfile = () => sendJson('POST', '/api/jobs/style_profile/start');

export async function fetchDefaultInstructions(): Promise<string> {
  const answer = row(await callJson('/api/settings/instructions/default'));
  return requiredText(answer.text);
}

export async function fetchExemplarStats(): Promise<ExemplarStats> {
  const answer = row(await callJson('/api/exemplars/stats'));
  return {
    total: typeof answer.total === 'number' ? answer.total : null,
    by_type: counts(answer.by_type),
  };
}

export async function importExemplars(rows: unknown[], replace: boolean): Promise<ImportResult> {
  const answer = row(await sendJson('POST', `/api/exemplars/import?replace=${replace}`, { rows }));
  return {
    imported: figure(answer.imported),
    total: figure(answer.total),
    skipped: figure(answer.skipped),
  };
}
