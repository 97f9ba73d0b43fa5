import type { CSSProperties } from 'react';
import { avatarHue, initials, type Person } from '@/frame/format/avatar';
import './Avatar.css';

export interface AvatarProps extends Partial<Person> {
  /** Shown instead of the initials ("Я" for the user's own letters). */
  label?: string;
  size?: number;
}

// The size Avatar.css draws without inline sizes; lists render many of these tiles.
const DEFAULT_SIZE = 34;

/** A tile with the person's initials (from the name, else the address), coloured by address. */
export function Avatar({ name, address, label, size = DEFAULT_SIZE }: AvatarProps) {
  const cleanName = name?.trim() || '';
  const cleanAddress = address?.trim() || '';
  // Only the hue is set here; Avatar.css draws the gradient from it, so a list of tiles sets
  // one plain number each instead of parsing a gradient per tile.
  const hue = { '--avatar-hue': avatarHue(cleanAddress || cleanName || '?') } as CSSProperties;
  const style =
    size === DEFAULT_SIZE
      ? hue
      : { ...hue, width: size, height: size, fontSize: Math.round(size * 0.38) };
  return (
    <span
      className="mail-avatar"
      title={cleanAddress || cleanName || '?'}
      aria-hidden="true"
      style={style}
    >
      {label ?? initials(cleanName || cleanAddress || '?')}
    </span>
  );
}
