// j/k (and о/л on a Russian layout) move through the list outside text fields.

import { useEffect, useRef } from 'react';
import { useNavigate } from 'react-router-dom';
import type { MailItem } from '../mailTypes';

const NEXT = new Set(['j', 'о']);
const PREVIOUS = new Set(['k', 'л']);

export function isTyping(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false;
  if (target.isContentEditable) return true;
  return ['INPUT', 'TEXTAREA', 'SELECT'].includes(target.tagName);
}

export function useListKeys(items: MailItem[], openId: string | undefined): void {
  const navigate = useNavigate();
  const state = useRef({ items, openId });
  useEffect(() => {
    state.current = { items, openId };
  });

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.metaKey || event.ctrlKey || event.altKey || event.shiftKey) return;
      if (isTyping(event.target) || document.querySelector('[role="dialog"]')) return;
      const key = event.key.toLowerCase();
      const forward = NEXT.has(key);
      if (!forward && !PREVIOUS.has(key)) return;
      const { items: list, openId: current } = state.current;
      if (list.length === 0) return;
      const at = list.findIndex((item) => item.id === current);
      let target = 0;
      if (at >= 0) target = Math.min(list.length - 1, Math.max(0, at + (forward ? 1 : -1)));
      event.preventDefault();
      const id = list[target].id;
      // A second key may come before the page renders the letter just opened.
      state.current = { items: list, openId: id };
      navigate(`/mail/${id}`);
      document
        .querySelector(`.mail-row[data-id="${CSS.escape(id)}"]`)
        ?.scrollIntoView({ block: 'nearest' });
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [navigate]);
}
