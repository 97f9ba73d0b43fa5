// A save of the observations refused because the document changed on the server meanwhile.
// What to do depends on what the other change touched: a change elsewhere in the document
// (a confirmation, an exclusion) leaves the user's text free to be saved over the new version;
// a change of the observations themselves is shown beside the user's text and never dropped.

export type ConflictOutcome =
  /** The newer version already holds exactly the user's text. */
  | { kind: 'same' }
  /** The observations did not change: save the user's text again over the new version. */
  | { kind: 'resave' }
  /** Both changed the observations: keep the user's text and show the newer one beside it. */
  | { kind: 'conflict'; theirs: string };

export function resolveConflict(base: string, mine: string, latest: string): ConflictOutcome {
  if (latest === mine) return { kind: 'same' };
  if (latest === base) return { kind: 'resave' };
  return { kind: 'conflict', theirs: latest };
}
