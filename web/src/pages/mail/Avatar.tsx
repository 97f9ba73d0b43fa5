import { avatarHue, initials } from '../../frame/format/avatar';
import './Avatar.css';

export interface AvatarProps {
  /** Address (preferred) or name the tile stands for. */
  person: string | null | undefined;
  label?: string;
  size?: number;
}

export function Avatar({ person, label, size = 34 }: AvatarProps) {
  const source = person?.trim() || '?';
  const hue = avatarHue(source);
  return (
    <span
      className="mail-avatar"
      title={source}
      aria-hidden="true"
      style={{
        width: size,
        height: size,
        fontSize: Math.round(size * 0.38),
        background: `linear-gradient(145deg, hsl(${hue}, 30%, 38%), hsl(${hue + 22}, 32%, 28%))`,
      }}
    >
      {label ?? initials(source)}
    </span>
  );
}
