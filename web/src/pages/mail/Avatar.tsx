import type { CSSProperties } from 'react';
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
  // Only the hue is set here; Avatar.css draws the gradient from it, so a list of tiles sets
  // one plain number each instead of parsing a gradient per tile.
  const hue = { '--avatar-hue': avatarHue(source) } as CSSProperties;
  const style =
    size === DEFAULT_SIZE
      ? hue
      : { ...hue, width: size, height: size, fontSize: Math.round(size * 0.38) };
  return (
    <span className="mail-avatar" title={source} aria-hidden="true" style={style}>
      {label ?? initials(source)}
    </span>
  );
}
