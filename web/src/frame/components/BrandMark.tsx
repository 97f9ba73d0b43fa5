import './BrandMark.css';

export interface BrandMarkProps {
  size?: number;
  radius?: number;
  className?: string;
}

/** The Morvessa tile: a gradient square with a stroked "M" wave at 0.52 of its size. */
export function BrandMark({ size = 32, radius = 10, className }: BrandMarkProps) {
  const mark = Math.round(size * 0.52);
  const stroke = mark <= 20 ? 2.9 : 2.6;
  return (
    <span
      className={className ? `brand-mark ${className}` : 'brand-mark'}
      style={{ width: size, height: size, borderRadius: radius }}
      role="img"
      aria-label="Morvessa"
    >
      <svg
        width={mark}
        height={mark}
        viewBox="0 0 24 24"
        fill="none"
        stroke="currentColor"
        strokeWidth={stroke}
        strokeLinecap="round"
        strokeLinejoin="round"
        aria-hidden="true"
      >
        <path d="M4 18.5V7.2c0-1.1 1.4-1.6 2.1-.7L12 14l5.9-7.5c.7-.9 2.1-.4 2.1.7v11.3" />
      </svg>
    </span>
  );
}
