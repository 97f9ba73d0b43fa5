// Keys of the reading view that start a reply: R answers by hand, A by AI, O by a case (the
// same keys on a Russian layout); Escape folds the open dock.
import { useEffect } from 'react';
import { isTyping } from '../list/useListKeys';
import type { PrepareTrigger } from './replyRules';

export type ReplyStart = PrepareTrigger | 'manual';

const KEYS: Record<string, ReplyStart> = {
  r: 'manual',
  к: 'manual',
  a: 'ai',
  ф: 'ai',
  o: 'case',
  щ: 'case',
};

export function useReplyKeys(options: {
  open: boolean;
  busy: boolean;
  caseSource: boolean;
  onStart: (what: ReplyStart) => void;
  onClose: () => void;
}): void {
  const { open, busy, caseSource, onStart, onClose } = options;
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.metaKey || event.ctrlKey || event.altKey || isTyping(event.target)) return;
      if (document.querySelector('[role="dialog"]')) return;
      if (event.key === 'Escape' && open && !busy) {
        onClose();
        return;
      }
      const what = KEYS[event.key.toLowerCase()];
      if (!what || (what === 'case' && !caseSource) || busy) return;
      event.preventDefault();
      onStart(what);
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [open, busy, caseSource, onStart, onClose]);
}
