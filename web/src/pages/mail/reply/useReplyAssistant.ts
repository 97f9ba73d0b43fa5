// The assistant's side of a reply: asking for a prepared answer (by AI, by a case, by the
// instruction) and putting it into the draft, unless the text changed meanwhile.
import { useCallback, useState } from 'react';
import { errorMessage } from '@/lib/errorMessage';
import type { Autosave } from '../drafts/useAutosave';
import type { Letter, Triage as TriageData } from '../mailTypes';
import { prepareRequest, type PrepareTrigger } from './replyRules';
import { usePrepare, type Preparing } from './usePrepare';

export interface ReplyAssistant {
  preparing: Preparing;
  triage: TriageData | null;
  /** A note about the last answer (an empty one, say). */
  notice: string | null;
  /** Resolves true when a prepared answer replaced the text. */
  prepare: (trigger: PrepareTrigger) => Promise<boolean>;
}

export function useReplyAssistant(
  letter: Letter,
  draft: Autosave,
  setError: (text: string | null) => void,
): ReplyAssistant {
  const preparing = usePrepare();
  const [triage, setTriage] = useState<TriageData | null>(letter.triage ?? null);
  const [notice, setNotice] = useState<string | null>(null);
  const { content, update } = draft;

  const prepare = useCallback(
    async (trigger: PrepareTrigger) => {
      setError(null);
      setNotice(null);
      const request = prepareRequest(trigger, content.instruction, letter);
      update({ mode: request.mode });
      const version = draft.textVersion();
      try {
        const answer = await preparing.run(letter.id, request.body);
        const text = (answer?.draft ?? '').trim();
        if (answer?.triage) setTriage(answer.triage as TriageData);
        if (!text) {
          setNotice('Модель вернула пустой ответ. Ваш текст сохранён; повторите генерацию.');
          return false;
        }
        // Someone changed the text meanwhile (another window): keep theirs.
        if (draft.textVersion() !== version) return false;
        const rest: Record<string, unknown> = { ...answer };
        delete rest.draft;
        delete rest.triage;
        update({
          body: answer.draft ?? '',
          bodyHtml: null,
          generated: answer.draft ?? '',
          meta: rest,
          mode: request.mode,
        });
        return true;
      } catch (failure) {
        setError(errorMessage(failure));
        return false;
      }
    },
    [content.instruction, letter, update, draft, preparing, setError],
  );

  return { preparing, triage, notice, prepare };
}
