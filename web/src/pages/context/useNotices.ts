import { useCallback, useMemo, useState } from 'react';

/** One error text and one success text, as each part of the context page reports. */
export interface Notices {
  error: string | null;
  success: string | null;
  fail: (text: string) => void;
  succeed: (text: string) => void;
  clear: () => void;
}

export function useNotices(): Notices {
  const [error, setError] = useState<string | null>(null);
  const [success, setSuccess] = useState<string | null>(null);
  const fail = useCallback((text: string) => {
    setSuccess(null);
    setError(text);
  }, []);
  const succeed = useCallback((text: string) => {
    setError(null);
    setSuccess(text);
  }, []);
  const clear = useCallback(() => {
    setError(null);
    setSuccess(null);
  }, []);
  return useMemo(
    () => ({ error, success, fail, succeed, clear }),
    [error, success, fail, succeed, clear],
  );
}
