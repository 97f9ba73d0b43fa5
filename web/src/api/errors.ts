import { t } from '@/i18n/translate';

/** A failure with the text the page shows; `status` is set when the server answered. */
export class ApiError extends Error {
  readonly status: number | undefined;

  constructor(message: string, status?: number) {
    super(message);
    this.name = 'ApiError';
    this.status = status;
  }
}

/** An HTTP error below 500: the server understood and refused, so retrying will not help. */
export function isClientError(error: unknown): boolean {
  return error instanceof ApiError && error.status !== undefined && error.status < 500;
}

/** No HTTP answer came at all: the server or the way to it is down. */
export function isUnreachable(error: unknown): boolean {
  return error instanceof ApiError && error.status === undefined;
}

// By name: an abort reason can come from another realm's DOMException.
export function isAbort(error: unknown): boolean {
  return typeof error === 'object' && error !== null && (error as Error).name === 'AbortError';
}

/**
 * The text for an error answer: the body's `detail` (as is when a string, else its JSON text),
 * or the status and status text when the body is not JSON or carries no detail.
 */
export async function errorText(response: Response): Promise<string> {
  const fallback = `${response.status} ${response.statusText}`.trim();
  let body: unknown;
  try {
    body = JSON.parse(await response.text());
  } catch {
    return fallback;
  }
  if (body === null || typeof body !== 'object' || !('detail' in body)) return fallback;
  const { detail } = body as { detail: unknown };
  if (detail === undefined || detail === null) return fallback;
  return typeof detail === 'string' ? detail : JSON.stringify(detail);
}

/** A time-out of our own making, kept apart from an abort the caller asked for. */
export function timeoutError(): DOMException {
  return new DOMException(t('Сервер не ответил вовремя'), 'TimeoutError');
}

export function isTimeout(error: unknown): boolean {
  return typeof error === 'object' && error !== null && (error as Error).name === 'TimeoutError';
}
