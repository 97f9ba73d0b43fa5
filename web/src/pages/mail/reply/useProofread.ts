// Checking the reply's spelling and punctuation on the server before it goes.
import { useCallback, useState } from 'react';
import { errorMessage } from '@/lib/errorMessage';
import { proofread, type ProofreadAnswer } from '../mailApi';

export interface Proofreading {
  proof: ProofreadAnswer | null;
  checking: boolean;
  check: (body: string) => void;
  /** Forgets the result once the text it was about has changed. */
  clear: () => void;
}

export function useProofread(setError: (text: string | null) => void): Proofreading {
  const [proof, setProof] = useState<ProofreadAnswer | null>(null);
  const [checking, setChecking] = useState(false);
  const check = useCallback(
    (body: string) => {
      setChecking(true);
      setError(null);
      proofread(body)
        .then(setProof)
        .catch((failure: unknown) => setError(errorMessage(failure)))
        .finally(() => setChecking(false));
    },
    [setError],
  );
  const clear = useCallback(() => setProof(null), []);
  return { proof, checking, check, clear };
}
