// A stand-in for the desktop shell's page global: commands answer from a table, events are
// sent by the test. A command missing from the table rejects like an unknown command does.
import { vi } from 'vitest';

export const DESKTOP_AGENT =
  'Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15 (KHTML, like Gecko)';
export const PHONE_AGENT = 'Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X)';

export type CommandHandler = (args: Record<string, unknown>) => unknown;

export interface FakeShell {
  calls: { name: string; args: Record<string, unknown> }[];
  emit(event: string, payload: unknown): void;
  remove(): void;
}

export function installFakeShell(
  commands: Record<string, CommandHandler>,
  userAgent = DESKTOP_AGENT,
): FakeShell {
  const calls: FakeShell['calls'] = [];
  const listeners = new Map<string, Set<(payload: unknown) => void>>();
  vi.spyOn(navigator, 'userAgent', 'get').mockReturnValue(userAgent);
  window.__MORVESSA__ = {
    invoke: async (name, args = {}) => {
      calls.push({ name, args });
      const command = commands[name];
      if (!command) throw new Error(`Command ${name} not found`);
      return command(args);
    },
    listen: (event, handler) => {
      const set = listeners.get(event) ?? new Set();
      set.add(handler);
      listeners.set(event, set);
      return () => set.delete(handler);
    },
  };
  return {
    calls,
    emit: (event, payload) => listeners.get(event)?.forEach((handler) => handler(payload)),
    remove: () => {
      delete window.__MORVESSA__;
    },
  };
}
