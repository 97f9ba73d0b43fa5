// Opening a mail attachment in its default application: the shell downloads it with the key
// (never put on a command line) and hands the file to the desktop.
import { effectiveAddress } from '@/env/address';
import { getToken } from '@/env/session';
import { invoke } from './bridge';

export function attachmentUrl(emailId: string | number, position: number): string {
  return `${effectiveAddress()}/api/emails/${encodeURIComponent(String(emailId))}/attachments/${position}/file`;
}

/**
 * Resolves with the local path of the opened file; rejects with the shell's own text
 * (meant for the user) when the download or the opening fails.
 */
export function openAttachment(
  emailId: string | number,
  position: number,
  filename: string,
): Promise<string> {
  return invoke<string>('open_attachment', {
    url: attachmentUrl(emailId, position),
    token: getToken() ?? '',
    filename,
  });
}
