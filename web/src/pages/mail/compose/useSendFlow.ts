// Sending a letter, the same for a new letter, a reply and a forward: ask (when the composer
// asks), send, clear the draft if it is still what was sent, and report what happened.
import { useCallback, useState } from 'react';
import { useConfirm, type ConfirmOptions } from '@/frame/components/useConfirm';
import { errorMessage } from '@/lib/errorMessage';
import type { SentSnapshot } from '../drafts/draftSnapshot';
import type { Autosave } from '../drafts/useAutosave';
import type { SendAnswer } from '../mailApi';

export interface Sent<T> {
  /** What the composer tells about the sent letter (recipients, subject…). */
  details: T;
  /** The server's note about the sending (a copy not saved, say). */
  warning: string | null;
  /** Why the local draft could not be cleared afterwards, if it could not. */
  clearError: string | null;
}

export interface Sending<T> {
  /** The snapshot of the draft as sent: it is cleared only if it still holds exactly this. */
  snapshot: SentSnapshot;
  /** Asked first; anything but yes sends nothing. Left out, the letter goes at once. */
  confirmation?: ConfirmOptions;
  deliver: () => Promise<SendAnswer | undefined>;
  describe: (answer: SendAnswer | undefined) => T;
}

export interface SendFlow<T> {
  sending: boolean;
  error: string | null;
  sent: Sent<T> | null;
  /** Resolves true once the letter is sent. */
  send: (sending: Sending<T>) => Promise<boolean>;
  /** Leaves the sent state, back to the composer. */
  dismiss: () => void;
}

export function useSendFlow<T>(draft: Pick<Autosave, 'clearSent'>): SendFlow<T> {
  const confirm = useConfirm();
  const [sending, setSending] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [sent, setSent] = useState<Sent<T> | null>(null);
  const { clearSent } = draft;

  const send = useCallback(
    async ({ snapshot, confirmation, deliver, describe }: Sending<T>) => {
      if (confirmation && (await confirm(confirmation)) !== 'yes') return false;
      setSending(true);
      setError(null);
      try {
        const answer = await deliver();
        const clearError = await clearSent(snapshot);
        setSent({ details: describe(answer), warning: answer?.sent_warning ?? null, clearError });
        return true;
      } catch (failure) {
        setError(errorMessage(failure));
        return false;
      } finally {
        setSending(false);
      }
    },
    [confirm, clearSent],
  );

  const dismiss = useCallback(() => setSent(null), []);
  return { sending, error, sent, send, dismiss };
}
