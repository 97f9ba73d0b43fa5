import { useCallback, useEffect, useRef, useState } from 'react';
import {
  fetchContextSettings,
  fetchStyleProfile,
  findSuggestions,
  saveContext,
  type ContextItem,
  type ContextKind,
  type ContextSettings,
  type StyleProfile,
  type Suggestion,
} from '@/api/resources/context';
import { t } from '@/i18n/translate';
import { failureText } from '../failureText';
import type { Notices } from '../useNotices';
import { newUuid } from '@/lib/ids';
import { freshSuggestions, itemFromSuggestion, newItem } from './contextRules';

/** The settings of the page and the edits of section 1, kept until they are saved. */
export function useContextProfile(notices: Notices) {
  const [settings, setSettings] = useState<ContextSettings | null>(null);
  const [about, setAbout] = useState('');
  const [items, setItems] = useState<ContextItem[]>([]);
  const [saving, setSaving] = useState(false);
  const [styleProfile, setStyleProfile] = useState<StyleProfile | null>(null);
  const [suggestions, setSuggestions] = useState<Suggestion[]>([]);
  const [finding, setFinding] = useState(false);
  const live = useRef(true);
  const { fail, succeed, clear } = notices;

  useEffect(() => {
    live.current = true;
    fetchContextSettings()
      .then((loaded) => {
        if (!live.current) return;
        setSettings(loaded);
        setAbout(loaded.about);
        setItems(loaded.items);
      })
      .catch((failure: unknown) => live.current && fail(failureText(failure)));
    fetchStyleProfile()
      .then((profile) => live.current && setStyleProfile(profile))
      .catch(() => {});
    return () => {
      live.current = false;
    };
  }, [fail]);

  // Saves "about" and the list as they stand; a failure keeps every edit on screen.
  const save = useCallback(
    async (list: ContextItem[]): Promise<boolean> => {
      clear();
      setSaving(true);
      try {
        const saved = await saveContext({ 'profile.about': about, 'profile.context_items': list });
        if (!live.current) return true;
        setSettings(saved);
        setItems(saved.items);
        succeed(t('Контекст сохранён. Локальный чат и черновики используют его сразу.'));
        return true;
      } catch (failure) {
        if (live.current) fail(failureText(failure));
        return false;
      } finally {
        if (live.current) setSaving(false);
      }
    },
    [about, clear, fail, succeed],
  );

  const add = (kind: ContextKind, text: string) => {
    setItems((list) => [...list, newItem(newUuid(), kind, text)]);
    succeed(t('Новый пункт добавлен. Нажмите «Сохранить контекст».'));
  };

  const update = (id: string, change: Partial<ContextItem>) =>
    setItems((list) => list.map((item) => (item.id === id ? { ...item, ...change } : item)));

  const remove = (id: string) => setItems((list) => list.filter((item) => item.id !== id));

  const find = async () => {
    clear();
    setFinding(true);
    try {
      const found = await findSuggestions();
      if (!live.current) return;
      setSuggestions(freshSuggestions(found, items));
      if (found.length === 0) {
        succeed(t('В последних исходящих письмах надёжных предложений не нашлось.'));
      }
    } catch (failure) {
      if (live.current) fail(failureText(failure));
    } finally {
      if (live.current) setFinding(false);
    }
  };

  // Taking a suggestion saves the whole context with it; while that fails the suggestion
  // stays offered and the list keeps only what the user put there.
  const take = async (suggestion: Suggestion) => {
    const taken = itemFromSuggestion(newUuid(), suggestion);
    setItems((list) => [...list, taken]);
    if (await save([...items, taken])) {
      setSuggestions((list) => list.filter((s) => s !== suggestion));
    } else if (live.current) {
      setItems((list) => list.filter((item) => item.id !== taken.id));
    }
  };

  const refuse = (suggestion: Suggestion) =>
    setSuggestions((list) => list.filter((s) => s !== suggestion));

  return {
    settings,
    setSettings,
    about,
    setAbout,
    items,
    saving,
    styleProfile,
    suggestions,
    finding,
    save: () => save(items),
    add,
    update,
    remove,
    find,
    take,
    refuse,
  };
}

export type ContextProfile = ReturnType<typeof useContextProfile>;
