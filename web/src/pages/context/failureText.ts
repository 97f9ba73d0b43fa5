// The sections show a failure of their own calls in the error's text form: "Error: " and the
// message, as the error object itself prints.
export function failureText(failure: unknown): string {
  const message = failure instanceof Error ? failure.message : String(failure);
  return `Error: ${message}`;
}

/** The bare message, for the sample letters block. */
export const bareMessage = (failure: unknown): string =>
  failure instanceof Error ? failure.message : String(failure);
