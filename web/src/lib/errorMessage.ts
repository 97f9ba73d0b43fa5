/** The user's text of a failure: an Error's message, anything else as text. */
export function errorMessage(failure: unknown): string {
  return failure instanceof Error ? failure.message : String(failure);
}
