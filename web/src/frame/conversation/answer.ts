// How the events of a streamed answer change the answer being received.
import { parseArtifact, parseSource, type ChatMessage } from '@/api/resources/chat';
import { isRow } from '@/api/resources/shape';

/** A message of the thread; the answer being received is marked streaming. */
export interface ThreadMessage extends ChatMessage {
  streaming?: boolean;
  /** The progress text shown with a spinner until the first delta. */
  status?: string | null;
  /** What went wrong while this answer was received, translated. */
  error?: string | null;
}

/** Why an event could not be used, untranslated; null when it was applied as a whole. */
export type EventProblem = 'shape' | null;

/**
 * Applies one event to the answer. Fields may come in any combination: `artifact` is kept,
 * `status` shows progress, `delta` appends text and clears the status, `sources` lists the
 * letters, `error` is shown as an error. Unknown fields are ignored; a known field of the
 * wrong type is skipped and reported, so the rest of the answer still arrives.
 */
export function applyEvent(answer: ThreadMessage, event: unknown): EventProblem {
  if (!isRow(event)) return 'shape';
  let problem: EventProblem = null;
  if ('artifact' in event && event.artifact !== null) {
    const artifact = parseArtifact(event.artifact);
    if (artifact) answer.artifact = artifact;
    else problem = 'shape';
  }
  if ('status' in event && event.status !== null) {
    if (typeof event.status === 'string') answer.status = event.status;
    else problem = 'shape';
  }
  if ('delta' in event && event.delta !== null) {
    if (typeof event.delta === 'string') {
      answer.content += event.delta;
      answer.status = null;
    } else problem = 'shape';
  }
  if ('sources' in event && event.sources !== null) {
    if (Array.isArray(event.sources))
      answer.sources = event.sources.flatMap((s) => parseSource(s) ?? []);
    else problem = 'shape';
  }
  if (
    'error' in event &&
    event.error !== null &&
    event.error !== undefined &&
    event.error !== false
  ) {
    answer.error = typeof event.error === 'string' ? event.error : JSON.stringify(event.error);
  }
  return problem;
}
