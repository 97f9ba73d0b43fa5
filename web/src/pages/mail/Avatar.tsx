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
  const hue = avatarHue(cleanAddress || cleanName || '?');
  const background = `linear-gradient(145deg, hsl(${hue}, 30%, 38%), hsl(${hue + 22}, 32%, 28%))`;
  const style =
    size === DEFAULT_SIZE
      ? { background }
      : { width: size, height: size, fontSize: Math.round(size * 0.38), background };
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
