/**
 * Rejects when the promise has not settled within `ms`: with `timeout` itself when it is an
 * Error (callers that tell their own failures apart by class), else with an Error of that text.
 */
export function withTimeout<T>(
  promise: Promise<T>,
  ms: number,
  timeout: string | Error,
): Promise<T> {
  return new Promise<T>((resolve, reject) => {
    const timer = setTimeout(
      () => reject(timeout instanceof Error ? timeout : new Error(timeout)),
      ms,
    );
    promise.then(
      (value) => {
        clearTimeout(timer);
        resolve(value);
      },
      (error: unknown) => {
        clearTimeout(timer);
        reject(error);
      },
    );
  });
}

export function sleep(ms: number): Promise<void> {
  return new Promise((resolve) => setTimeout(resolve, ms));
}
