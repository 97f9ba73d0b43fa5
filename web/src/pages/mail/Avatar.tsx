import { avatarHue, initials } from '@/frame/format/avatar';
import './Avatar.css';

export interface AvatarProps {
  /** Address (preferred) or name the tile stands for. */
  person: string | null | undefined;
  label?: string;
  size?: number;
}

// The size Avatar.css draws without inline sizes; lists render many of these tiles.
const DEFAULT_SIZE = 34;

export function Avatar({ person, label, size = DEFAULT_SIZE }: AvatarProps) {
  const source = person?.trim() || '?';
  const hue = avatarHue(source);
  const background = `linear-gradient(145deg, hsl(${hue}, 30%, 38%), hsl(${hue + 22}, 32%, 28%))`;
  const style =
    size === DEFAULT_SIZE
      ? { background }
      : { width: size, height: size, fontSize: Math.round(size * 0.38), background };
  return (
    <span className="mail-avatar" title={source} aria-hidden="true" style={style}>
      {label ?? initials(source)}
    </span>
  );
}
