// Identifiers of drafts and attached files.
import { newUuid } from '@/lib/ids';

export const replyDraftId = (emailId: string): string => `reply:${emailId}`;
export const forwardDraftId = (emailId: string): string => `forward:${emailId}`;

const fileIds = new WeakMap<File, string>();

/** Each file object gets its id once, so re-saving the same attachment does not rewrite it. */
export function fileId(file: File): string {
  let id = fileIds.get(file);
  if (!id) {
    id = newUuid();
    fileIds.set(file, id);
  }
  return id;
}

/** A file rebuilt from storage keeps the id it was saved under. */
export function adoptFileId(file: File, id: string): void {
  fileIds.set(file, id);
}

let lastStamp = 0;

/** The current time in ms, but always above every stamp given out or seen before, so two
 * saves never share an `updatedAt` and a save always beats the record it started from. */
export function nextStamp(atLeastAbove = 0): number {
  lastStamp = Math.max(Date.now(), lastStamp + 1, atLeastAbove + 1);
  return lastStamp;
}
