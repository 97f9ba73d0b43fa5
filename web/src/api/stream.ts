// Streamed answers: the body is UTF-8 text of events separated by a blank line, each line
// beginning "data: " carrying one JSON object.
import { ApiError, errorText } from './errors';
import { fetchRaw } from './fetchRaw';

export type StreamHandler = (event: unknown) => void;

const EVENT_BREAK = /\r?\n\r?\n/;

function dispatch(block: string, onEvent: StreamHandler): void {
  for (const line of block.split(/\r?\n/)) {
    if (!line.startsWith('data: ')) continue;
    let parsed: unknown;
    try {
      parsed = JSON.parse(line.slice(6));
    } catch {
      continue;
    }
    onEvent(parsed);
  }
}

/** Reads an event stream to its end, calling onEvent for each parsed object in order. */
export async function readEventStream(
  body: ReadableStream<Uint8Array>,
  onEvent: StreamHandler,
): Promise<void> {
  const reader = body.getReader();
  const decoder = new TextDecoder();
  let buffer = '';
  for (;;) {
    const { done, value } = await reader.read();
    buffer += done ? decoder.decode() : decoder.decode(value, { stream: true });
    const blocks = buffer.split(EVENT_BREAK);
    buffer = done ? '' : (blocks.pop() ?? '');
    for (const block of blocks) dispatch(block, onEvent);
    if (done) return;
  }
}

async function stream(path: string, body: BodyInit, onEvent: StreamHandler): Promise<void> {
  const response = await fetchRaw(path, { method: 'POST', body });
  if (!response.ok || !response.body) {
    throw new ApiError(await errorText(response), response.status);
  }
  await readEventStream(response.body, onEvent);
}

export function postStream(path: string, jsonBody: unknown, onEvent: StreamHandler): Promise<void> {
  return stream(path, JSON.stringify(jsonBody), onEvent);
}

export function postStreamForm(
  path: string,
  formData: FormData,
  onEvent: StreamHandler,
): Promise<void> {
  return stream(path, formData, onEvent);
}
