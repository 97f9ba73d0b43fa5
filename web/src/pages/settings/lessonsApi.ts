// The rules learned from draft edits.
import { callJson } from '../../api/client';
import { isRow, postJson, textOf } from './settingsApi';

export interface Lesson {
  id: string;
  rule: string;
  active: boolean;
  context: string | null;
  created_at: string | null;
}

/** A non-list answer counts as no rules; entries without an id or rule are skipped. */
export async function loadLessons(): Promise<Lesson[]> {
  const answer = await callJson<unknown>('/api/lessons', { cache: 'no-store' });
  if (!Array.isArray(answer)) return [];
  return answer.flatMap((item) =>
    isRow(item) &&
    (typeof item.id === 'string' || typeof item.id === 'number') &&
    typeof item.rule === 'string'
      ? [
          {
            id: String(item.id),
            rule: item.rule,
            active: item.active !== false,
            context: textOf(item.context) || null,
            created_at: textOf(item.created_at) || null,
          },
        ]
      : [],
  );
}

const enc = encodeURIComponent;

export const addLesson = (rule: string) => postJson<unknown>('/api/lessons', { rule });

export const setLessonActive = (id: string, active: boolean) =>
  postJson<unknown>(`/api/lessons/${enc(id)}/active`, { active });

export const deleteLesson = (id: string) =>
  callJson<unknown>(`/api/lessons/${enc(id)}`, { method: 'DELETE' });
