/** Loads the page anew at a path: after a refused key nothing of the old session may stay. */
export function reloadAt(path: string): void {
  window.location.assign(path);
}
