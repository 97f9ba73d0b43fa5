// The desktop shell injects window.__MORVESSA__ at document start. This module is the only code
// that reads it: native/bridge sends commands through it, and everything else asks inShell().

export interface ShellGlobal {
  invoke(name: string, args?: Record<string, unknown>): Promise<unknown>;
  listen(event: string, handler: (payload: unknown) => void): () => void;
}

declare global {
  interface Window {
    __MORVESSA__?: ShellGlobal;
  }
}

export function shellGlobal(): ShellGlobal | undefined {
  return typeof window === 'undefined' ? undefined : window.__MORVESSA__;
}

/** True when the page runs inside the desktop program. */
export function inShell(): boolean {
  return shellGlobal() !== undefined;
}
