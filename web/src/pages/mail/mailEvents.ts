// Window events through which the mail views keep each other (and the frame) current.

export const MAIL_FLAGS_EVENT = 'morvessa:mail-flags';
export const ATTACHMENTS_READ_EVENT = 'morvessa:attachments-read';

export function fireMailFlags(): void {
  window.dispatchEvent(new CustomEvent(MAIL_FLAGS_EVENT));
}

export function fireAttachmentsRead(): void {
  window.dispatchEvent(new CustomEvent(ATTACHMENTS_READ_EVENT));
}
