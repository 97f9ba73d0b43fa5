import { useEffect, useState } from 'react';
import { fetchModels, type Model } from '@/api/resources/models';
import { errorMessage } from '@/lib/errorMessage';

/** The server's models, loaded once; the error text when the list could not be had. */
export function useModels(): { models: Model[]; error: string | null } {
  const [models, setModels] = useState<Model[]>([]);
  const [error, setError] = useState<string | null>(null);
  useEffect(() => {
    let alive = true;
    fetchModels().then(
      (list) => alive && setModels(list),
      (failure: unknown) => alive && setError(errorMessage(failure)),
    );
    return () => {
      alive = false;
    };
  }, []);
  return { models, error };
}
