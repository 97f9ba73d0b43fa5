// Rules of the address field: what counts as an address, what a key press adds.

export const VALID_ADDRESS = /^[^@\s,;]+@[^@\s,;]+\.[^@\s,;]+$/;

export const isValidAddress = (text: string): boolean => VALID_ADDRESS.test(text.trim());

/** Adds an address as a lower-cased chip unless it is already there. */
export function addChip(chips: string[], address: string): string[] {
  const value = address.trim().toLowerCase();
  if (value === '' || chips.includes(value)) return chips;
  return [...chips, value];
}

export interface Suggestion {
  address: string;
  name?: string | null;
  mine?: boolean;
  letters?: number;
}

/**
 * What Enter, "," or ";" adds: the highlighted suggestion while the typed text is not yet an
 * address, else the typed text itself; null when there is nothing to add.
 */
export function entryToAdd(typed: string, highlighted: Suggestion | null): string | null {
  if (!isValidAddress(typed) && highlighted) return highlighted.address;
  if (isValidAddress(typed)) return typed.trim();
  return null;
}

/** A pasted or typed list ("a@b.ru, c@d.ru; e@f.ru"): the valid addresses and the rest. */
export function splitTyped(text: string): { addresses: string[]; rest: string } {
  const parts = text.split(/[,;\s]+/);
  const addresses: string[] = [];
  const rest: string[] = [];
  for (const part of parts) {
    if (part === '') continue;
    if (isValidAddress(part)) addresses.push(part);
    else rest.push(part);
  }
  return { addresses, rest: rest.join(' ') };
}
