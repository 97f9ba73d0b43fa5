import { useEffect, useState } from 'react';
import { listChatModels, type ChatModel } from '../../api/resources/chat';

/** The server's models, loaded once; the error text when the list could not be had. */
export function useModels(): { models: ChatModel[]; error: string | null } {
  const [models, setModels] = useState<ChatModel[]>([]);
  const [error, setError] = useState<string | null>(null);
  useEffect(() => {
    let alive = true;
    listChatModels().then(
      (list) => alive && setModels(list),
      (failure: unknown) =>
        alive && setError(failure instanceof Error ? failure.message : String(failure)),
    );
    return () => {
      alive = false;
    };
  }, []);
  return { models, error };
}
