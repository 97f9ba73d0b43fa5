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

export interface Person {
  name: string | null;
  address: string | null;
}

/** A recipient as written in a header: "Иван Петров <ivan@example.org>", or a bare address. */
export function parsePerson(text: string | null | undefined): Person {
  const value = (text ?? '').trim();
  const match = /^(.*?)\s*<([^<>]*)>$/.exec(value);
  if (match) {
    const name = match[1].replace(/^"(.*)"$/, '$1').trim();
    return { name: name || null, address: match[2].trim() || null };
  }
  if (value.includes('@')) return { name: null, address: value };
  return { name: value || null, address: null };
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
