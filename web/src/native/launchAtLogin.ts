// Launch at login of the desktop program: whether the autostart entry is in place, and
// switching it. Refusals arrive as the shell's own text for the user.
import { invoke } from './bridge';

async function asState(answer: Promise<unknown>): Promise<boolean> {
  const value = await answer;
  if (typeof value !== 'boolean') throw new Error('Приложение ответило неожиданно');
  return value;
}

export function launchAtLoginEnabled(): Promise<boolean> {
  return asState(invoke('launch_at_login_enabled'));
}

/** Switches launch at login and answers the state the shell reports afterwards. */
export function setLaunchAtLogin(enabled: boolean): Promise<boolean> {
  return asState(invoke('set_launch_at_login', { enabled }));
}
