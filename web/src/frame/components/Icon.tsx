// Stroked 24×24 icons drawn with the current text colour. Each entry is a list of SVG
// path data strings so an icon can be made of several open strokes.
const paths = {
  chat: ['M20 12.5a7.5 7.5 0 0 1-11.2 6.5L4 20l1.1-4.3A7.5 7.5 0 1 1 20 12.5Z'],
  mail: ['M4 6.5h16v11H4z', 'm4.5 7 7.5 6 7.5-6'],
  tasks: [
    'M9 6.5h11',
    'M9 12h11',
    'M9 17.5h11',
    'm3.5 6.5 1.3 1.3 2.2-2.6',
    'm3.5 12 1.3 1.3 2.2-2.6',
    'M4 17.5h2',
  ],
  settings: [
    'M12 15.2a3.2 3.2 0 1 0 0-6.4 3.2 3.2 0 0 0 0 6.4Z',
    'M19 12a7 7 0 0 0-.1-1.2l2-1.6-2-3.4-2.4.9a7 7 0 0 0-2-1.2L14 3h-4l-.5 2.5a7 7 0 0 0-2 1.2l-2.4-.9-2 3.4 2 1.6a7 7 0 0 0 0 2.4l-2 1.6 2 3.4 2.4-.9a7 7 0 0 0 2 1.2L10 21h4l.5-2.5a7 7 0 0 0 2-1.2l2.4.9 2-3.4-2-1.6c.1-.4.1-.8.1-1.2Z',
  ],
  plus: ['M12 5v14', 'M5 12h14'],
  trash: ['M4.5 7h15', 'M9.5 7V4.5h5V7', 'm6.5 7 1 12.5h9l1-12.5', 'M10.5 11v5', 'M13.5 11v5'],
  send: ['m4 11.5 16-7-6.5 16-2.5-6.5Z', 'm11 14 9-9.5'],
  refresh: ['M19.5 12a7.5 7.5 0 1 1-2.2-5.3', 'M19.5 4.5v4h-4'],
  logout: ['M10 4.5H5.5v15H10', 'M14.5 8 19 12l-4.5 4', 'M19 12H9.5'],
  check: ['m5 12.5 4.5 4.5L19 7.5'],
  alert: ['M12 4 2.8 19.5h18.4Z', 'M12 10v4.5', 'M12 17.3v.2'],
  back: ['M19 12H5.5', 'm11 6-6 6 6 6'],
  bell: ['M6 16.5V11a6 6 0 1 1 12 0v5.5l1.5 1.5h-15Z', 'M10 20.5h4'],
  grip: ['M9 6h.01', 'M15 6h.01', 'M9 12h.01', 'M15 12h.01', 'M9 18h.01', 'M15 18h.01'],
  grid: ['M4.5 4.5h6v6h-6z', 'M13.5 4.5h6v6h-6z', 'M4.5 13.5h6v6h-6z', 'M13.5 13.5h6v6h-6z'],
  reply: ['M10 8 5 12.5l5 4.5', 'M5.5 12.5H14a5 5 0 0 1 5 5v1'],
  edit: ['M4.5 19.5 5.5 15 15.8 4.7a2 2 0 0 1 2.9 2.9L8.4 17.9Z', 'm14 6.5 3.5 3.5'],
  close: ['m6 6 12 12', 'M18 6 6 18'],
  clock: ['M12 20.5a8.5 8.5 0 1 0 0-17 8.5 8.5 0 0 0 0 17Z', 'M12 7.5V12l3 2'],
  clip: [
    'm19.5 11.5-7.4 7.4a4.6 4.6 0 0 1-6.5-6.5l7.8-7.8a3.1 3.1 0 0 1 4.4 4.4l-7.7 7.7a1.5 1.5 0 0 1-2.2-2.2l7-7',
  ],
  download: ['M12 4v11', 'm7 10.5 5 5 5-5', 'M5 19.5h14'],
  spark: [
    'M12 3.5c.6 4 2.5 6.5 7 8.5-4.5 2-6.4 4.5-7 8.5-.6-4-2.5-6.5-7-8.5 4.5-2 6.4-4.5 7-8.5Z',
    'M19 3.5v3',
    'M17.5 5h3',
  ],
  inbox: ['M3.5 13.5 6 5.5h12l2.5 8v5h-17Z', 'M3.5 13.5h5l1 2.5h5l1-2.5h5'],
  loader: ['M12 3.5a8.5 8.5 0 1 0 8.5 8.5'],
  play: ['M7.5 5v14l11-7Z'],
  place: [
    'M12 21s-6.5-5.8-6.5-11a6.5 6.5 0 0 1 13 0c0 5.2-6.5 11-6.5 11Z',
    'M12 12.3a2.3 2.3 0 1 0 0-4.6 2.3 2.3 0 0 0 0 4.6Z',
  ],
  user: ['M12 12a4 4 0 1 0 0-8 4 4 0 0 0 0 8Z', 'M4.5 20.5a7.5 7.5 0 0 1 15 0'],
  search: ['M10.5 17.5a7 7 0 1 0 0-14 7 7 0 0 0 0 14Z', 'm15.5 15.5 5 5'],
  sun: [
    'M12 16a4 4 0 1 0 0-8 4 4 0 0 0 0 8Z',
    'M12 2.5v2',
    'M12 19.5v2',
    'M2.5 12h2',
    'M19.5 12h2',
    'm5.3 5.3 1.4 1.4',
    'm17.3 17.3 1.4 1.4',
    'm5.3 18.7 1.4-1.4',
    'm17.3 6.7 1.4-1.4',
  ],
  mic: [
    'M12 14.5a3 3 0 0 0 3-3v-5a3 3 0 0 0-6 0v5a3 3 0 0 0 3 3Z',
    'M18 11.5a6 6 0 0 1-12 0',
    'M12 17.5v3',
  ],
  moon: ['M19.5 14.5A8 8 0 0 1 9.5 4.5a8 8 0 1 0 10 10Z'],
  auto: [
    'M12 20.5a8.5 8.5 0 1 0 0-17 8.5 8.5 0 0 0 0 17Z',
    'M12 3.5v17',
    'M12 8.5h4.5',
    'M12 12h7.5',
    'M12 15.5h5.5',
  ],
  database: [
    'M12 8.5c4.1 0 7.5-1.3 7.5-3s-3.4-3-7.5-3-7.5 1.3-7.5 3 3.4 3 7.5 3Z',
    'M4.5 5.5v13c0 1.7 3.4 3 7.5 3s7.5-1.3 7.5-3v-13',
    'M4.5 12c0 1.7 3.4 3 7.5 3s7.5-1.3 7.5-3',
  ],
} satisfies Record<string, string[]>;

export type IconName = keyof typeof paths;

export const iconNames = Object.keys(paths) as IconName[];

export interface IconProps {
  name: IconName;
  size?: number;
  className?: string;
}

export function Icon({ name, size = 16, className }: IconProps) {
  return (
    <svg
      className={className ? `icon ${className}` : 'icon'}
      width={size}
      height={size}
      viewBox="0 0 24 24"
      fill="none"
      stroke="currentColor"
      strokeWidth={1.7}
      strokeLinecap="round"
      strokeLinejoin="round"
      aria-hidden="true"
      focusable="false"
    >
      {paths[name].map((d) => (
        <path key={d} d={d} />
      ))}
    </svg>
  );
}

/**
 * The icon as a CSS mask image, for places that repeat one icon many times (every row of a
 * long list): painting it through a mask costs no DOM nodes per use.
 */
export function iconMask(name: IconName): string {
  const strokes = paths[name].map((d) => `<path d="${d}"/>`).join('');
  const svg =
    '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" stroke="black" ' +
    `stroke-width="1.7" stroke-linecap="round" stroke-linejoin="round">${strokes}</svg>`;
  return `url("data:image/svg+xml,${encodeURIComponent(svg)}")`;
}
