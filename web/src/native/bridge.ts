// Commands to the desktop shell and events from it. Everything else calls invoke/listen from
// here; whether the shell is present at all is env/shell's question.
import { shellGlobal } from '@/env/shell';
import { t } from '@/i18n/translate';

export type Unlisten = () => void;

/**
 * Calls a native command. Rejects with an Error whose message is the command's own text
 * (already meant for the user), or "Недоступно вне приложения" outside the shell.
 */
export async function invoke<T = unknown>(
  name: string,
  args: Record<string, unknown> = {},
): Promise<T> {
  const target = shellGlobal();
  if (!target) throw new Error(t('Недоступно вне приложения'));
  try {
    return (await target.invoke(name, args)) as T;
  } catch (err) {
    throw new Error(rejectionText(err));
  }
}

/** A command's refusal arrives as an Error, a plain text, or that text encoded as JSON. */
function rejectionText(err: unknown): string {
  const raw = err instanceof Error ? err.message : typeof err === 'string' ? err : String(err);
  try {
    const decoded: unknown = JSON.parse(raw);
    if (typeof decoded === 'string') return decoded;
  } catch {
    // Not JSON: the text itself.
  }
  return raw;
}

/** Listens to a native event; the handler receives the payload. Outside the shell it is a no-op. */
export function listen<T = unknown>(event: string, handler: (payload: T) => void): Unlisten {
  const target = shellGlobal();
  if (!target) return () => {};
  try {
    return target.listen(event, (payload) => handler(payload as T));
  } catch {
    return () => {};
  }
}
