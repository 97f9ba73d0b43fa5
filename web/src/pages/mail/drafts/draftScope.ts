// Drafts are kept apart per server and access key, so a second account on the same
// machine never sees another's letters. The scope is a digest of both.

const FNV_OFFSETS = [2166136261, 3339675911, 2246822507, 3266489909];
const FNV_PRIME = 16777619;

function fnv1a(text: string, offset: number): string {
  let hash = offset >>> 0;
  for (let i = 0; i < text.length; i += 1) {
    hash ^= text.charCodeAt(i);
    hash = Math.imul(hash, FNV_PRIME) >>> 0;
  }
  return hash.toString(16).padStart(8, '0');
}

/** Used where the browser offers no digest (pages served over plain http on a LAN). */
export function fallbackScope(text: string): string {
  return FNV_OFFSETS.map((offset) => fnv1a(text, offset)).join('');
}

export function scopeText(address: string, key: string | null | undefined): string {
  return `${address}|${key ? key : 'anonymous'}`;
}

export async function computeScope(
  address: string,
  key: string | null | undefined,
): Promise<string> {
  const text = scopeText(address, key);
  const subtle = globalThis.crypto?.subtle;
  if (!subtle) return fallbackScope(text);
  try {
    const digest = await subtle.digest('SHA-256', new TextEncoder().encode(text));
    return Array.from(new Uint8Array(digest), (byte) => byte.toString(16).padStart(2, '0')).join(
      '',
    );
  } catch {
    return fallbackScope(text);
  }
}
