import { createHash, randomUUID } from 'node:crypto';

// UUID-shaped ids derived from a name, so the demo data keeps the same ids
// on every start and tests can refer to them.
export function stableId(...parts) {
  const h = createHash('sha1').update(parts.join('|')).digest('hex');
  const variant = (8 | (parseInt(h[16], 16) & 3)).toString(16);
  return `${h.slice(0, 8)}-${h.slice(8, 12)}-5${h.slice(13, 16)}-${variant}${h.slice(17, 20)}-${h.slice(20, 32)}`;
}

export const newId = () => randomUUID();

// Ids in paths are hexadecimal with dashes, as the page's offline rules expect.
export const ID = /^[0-9a-f-]{1,64}$/i;
