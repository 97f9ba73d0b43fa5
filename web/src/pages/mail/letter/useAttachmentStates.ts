// Reading states of a letter's attachments, kept current when any view reads them.

import { useCallback, useEffect, useState } from 'react';
import { useWindowEvent } from '@/hooks/useWindowEvent';
import { fetchAttachmentStates, readAttachments } from '../mailApi';
import { ATTACHMENTS_READ_EVENT, fireAttachmentsRead } from '../mailEvents';
import type { AttachmentState } from '../mailTypes';
import { errorMessage } from '@/lib/errorMessage';

export interface AttachmentStates {
  states: AttachmentState[];
  reading: boolean;
  error: string | null;
  read: () => void;
}

export function useAttachmentStates(emailId: string, enabled: boolean): AttachmentStates {
  const [states, setStates] = useState<AttachmentState[]>([]);
  const [reading, setReading] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [tick, setTick] = useState(0);

  useEffect(() => {
    if (!enabled) return;
    let live = true;
    fetchAttachmentStates(emailId).then(
      (answer) => live && setStates(Array.isArray(answer) ? answer : []),
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, [emailId, enabled, tick]);

  useWindowEvent(ATTACHMENTS_READ_EVENT, () => setTick((value) => value + 1));

  const read = useCallback(() => {
    setReading(true);
    setError(null);
    readAttachments(emailId)
      .then((answer) => {
        if (Array.isArray(answer)) setStates(answer);
        fireAttachmentsRead();
      })
      .catch((failure: unknown) => setError(errorMessage(failure)))
      .finally(() => setReading(false));
  }, [emailId]);

  return { states, reading, error, read };
}
