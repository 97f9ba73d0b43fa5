// Pictures and other content a letter loads from the internet tell its sender when and where
// the letter was read, so they load only when the user asks: once, or always for a sender.
// The senders are remembered on this device only.

const KEY = 'morvessa:remote-images';

const REMOTE =
  /(?:\b(?:src|srcset|background|poster|href)\s*=\s*["']?|url\(\s*["']?|@import\s+["']?)\s*(?:https?:)?\/\//i;

/** Whether the letter's HTML refers to anything on the internet it would load by itself. */
export function hasRemoteContent(html: string): boolean {
  // Links load nothing until followed.
  return REMOTE.test(html.replace(/<(?:a|area)\b[^>]*>/gi, ''));
}

function senders(): string[] {
  try {
    const list: unknown = JSON.parse(localStorage.getItem(KEY) ?? '[]');
    return Array.isArray(list) ? list.filter((s): s is string => typeof s === 'string') : [];
  } catch {
    return [];
  }
}

const normal = (sender: string): string => sender.trim().toLowerCase();

export function remoteContentAllowed(sender: string | null | undefined): boolean {
  return !!sender?.trim() && senders().includes(normal(sender));
}

export function allowRemoteContent(sender: string): void {
  const all = senders();
  if (all.includes(normal(sender))) return;
  try {
    localStorage.setItem(KEY, JSON.stringify([...all, normal(sender)]));
  } catch {
    // Storage full or unavailable: the letter still shows its pictures this time.
  }
}
