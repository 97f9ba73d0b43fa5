/**
 * Two letters for an avatar: the first letters of the first two words of a name or address
 * (words split at spaces, "@", ".", "_" and "-"), else its first two characters.
 */
export function initials(text: string | null | undefined): string {
  const source = (text ?? '').trim();
  const words = source.split(/[\s@._-]+/).filter(Boolean);
  if (words.length >= 2) return (firstChar(words[0]) + firstChar(words[1])).toUpperCase();
  return Array.from(words[0] ?? source)
    .slice(0, 2)
    .join('')
    .toUpperCase();
}

function firstChar(word: string): string {
  return Array.from(word)[0] ?? '';
}

/** A stable hue in the blue-to-violet band (186–239) derived from an address. */
export function avatarHue(address: string | null | undefined): number {
  const text = address ?? '';
  let h = 0;
  for (let i = 0; i < text.length; i += 1) h = (h * 31 + text.charCodeAt(i)) % 360;
  return 186 + (h % 54);
}
