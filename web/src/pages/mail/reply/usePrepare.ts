// Asks the server for a prepared reply and says, meanwhile, what the model is busy with.

import { useCallback, useEffect, useState } from 'react';
import { prepareReply, type PreparedReply } from '../mailApi';
import { fetchModelActivity } from '@/api/resources/models';
import { activityText } from './replyRules';

const ACTIVITY_POLL_MS = 2000;

export interface Preparing {
  busy: boolean;
  status: string;
  run: (
    emailId: string,
    body: { instruction: string | null; use_cases: boolean },
  ) => Promise<PreparedReply>;
}

export function usePrepare(): Preparing {
  const [busy, setBusy] = useState(false);
  const [status, setStatus] = useState('Готовлю ответ…');

  useEffect(() => {
    if (!busy) return;
    const timer = setInterval(() => {
      fetchModelActivity().then(
        (type) => setStatus(activityText(type)),
        () => undefined,
      );
    }, ACTIVITY_POLL_MS);
    return () => clearInterval(timer);
  }, [busy]);

  const run = useCallback(
    async (emailId: string, body: { instruction: string | null; use_cases: boolean }) => {
      setStatus('Готовлю ответ…');
      setBusy(true);
      try {
        return await prepareReply(emailId, body);
      } finally {
        setBusy(false);
      }
    },
    [],
  );

  return { busy, status, run };
}
