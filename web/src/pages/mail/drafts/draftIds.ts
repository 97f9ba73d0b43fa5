// Identifiers of drafts and attached files.

function randomBytes(count: number): Uint8Array {
  const bytes = new Uint8Array(count);
  globalThis.crypto.getRandomValues(bytes);
  return bytes;
}

/** A version-4 UUID written 8-4-4-4-12; crypto.randomUUID is missing on insecure origins. */
export function newUuid(): string {
  const bytes = randomBytes(16);
  bytes[6] = (bytes[6] & 0x0f) | 0x40;
  bytes[8] = (bytes[8] & 0x3f) | 0x80;
  const hex = Array.from(bytes, (byte) => byte.toString(16).padStart(2, '0')).join('');
  return `${hex.slice(0, 8)}-${hex.slice(8, 12)}-${hex.slice(12, 16)}-${hex.slice(16, 20)}-${hex.slice(20)}`;
}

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
