/** The user's text of a failure: an Error's message, or the thrown text itself. */
export function errorText(failure: unknown): string {
  return failure instanceof Error ? failure.message : String(failure);
}
