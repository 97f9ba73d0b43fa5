// Which of the three settings the page runs in: a plain browser, the desktop shell, or the
// shell on a phone. Evaluated on each call: tests and the shell can change them at run time.
import { inShell } from './shell';

function userAgent(): string {
  return typeof navigator === 'undefined' ? '' : navigator.userAgent;
}

export function isPhoneShell(): boolean {
  return inShell() && /iPhone|iPad|Android/i.test(userAgent());
}

export function isDesktopShell(): boolean {
  return inShell() && !isPhoneShell();
}

/** The shell answers the notification commands itself (other shells use a built-in facility). */
export function hasOwnNotificationCommands(): boolean {
  return inShell() && !/Android|Windows/i.test(userAgent());
}

/**
 * A shell on Apple's platforms, where a widget shows the companion snapshot. The desktop shell
 * counts on every platform: its widget exists wherever it runs, whatever the user agent says.
 */
export function isAppleShell(): boolean {
  return isDesktopShell() || (inShell() && /Mac|iPhone|iPad/.test(userAgent()));
}

export function isIPhonePush(): boolean {
  return isPhoneShell() && /iPhone|iPad/.test(userAgent());
}
