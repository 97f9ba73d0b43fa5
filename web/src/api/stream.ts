// Streamed answers: the body is UTF-8 text of events separated by a blank line, each line
// beginning "data: " carrying one JSON object.
import { ApiError, errorText } from './errors';
import { fetchRaw } from './fetchRaw';

export type StreamHandler = (event: unknown) => void;

export interface StreamOptions {
  /** Ends the request and the reading; the call then raises the abort. */
  signal?: AbortSignal;
  /** Called for a `data:` line that is not JSON, which is otherwise skipped. */
  onUnreadable?: (line: string) => void;
}

const EVENT_BREAK = /\r?\n\r?\n/;

function dispatch(block: string, onEvent: StreamHandler, onUnreadable?: (line: string) => void) {
  for (const line of block.split(/\r?\n/)) {
    if (!line.startsWith('data: ')) continue;
    let parsed: unknown;
    try {
      parsed = JSON.parse(line.slice(6));
    } catch {
      onUnreadable?.(line);
      continue;
    }
    onEvent(parsed);
  }
}

/** Reads an event stream to its end, calling onEvent for each parsed object in order. */
export async function readEventStream(
  body: ReadableStream<Uint8Array>,
  onEvent: StreamHandler,
  onUnreadable?: (line: string) => void,
): Promise<void> {
  const reader = body.getReader();
  const decoder = new TextDecoder();
  let buffer = '';
  for (;;) {
    const { done, value } = await reader.read();
    buffer += done ? decoder.decode() : decoder.decode(value, { stream: true });
    const blocks = buffer.split(EVENT_BREAK);
    buffer = done ? '' : (blocks.pop() ?? '');
    for (const block of blocks) dispatch(block, onEvent, onUnreadable);
    if (done) return;
  }
}

async function stream(
  path: string,
  body: BodyInit,
  onEvent: StreamHandler,
  options: StreamOptions,
): Promise<void> {
  const response = await fetchRaw(path, { method: 'POST', body, signal: options.signal });
  if (!response.ok || !response.body) {
    throw new ApiError(await errorText(response), response.status);
  }
  await readEventStream(response.body, onEvent, options.onUnreadable);
}

export function postStream(
  path: string,
  jsonBody: unknown,
  onEvent: StreamHandler,
  options: StreamOptions = {},
): Promise<void> {
  return stream(path, JSON.stringify(jsonBody), onEvent, options);
}

export function postStreamForm(
  path: string,
  formData: FormData,
  onEvent: StreamHandler,
  options: StreamOptions = {},
): Promise<void> {
  return stream(path, formData, onEvent, options);
}
