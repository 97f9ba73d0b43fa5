/**
 * The mail page marks an open reply dock with this attribute on any element; the layout then
 * leaves the page alone when the network comes back, so a half-written answer keeps its state.
 */
export const REPLY_DOCK_ATTRIBUTE = 'data-reply-dock-open';

export function replyDockOpen(): boolean {
  return document.querySelector(`[${REPLY_DOCK_ATTRIBUTE}]`) !== null;
}
