// Icons of the cards, painted through CSS masks: a board of hundreds of cards would otherwise
// carry thousands of SVG nodes. The mask images are set once, as variables on the board.
import type { CSSProperties } from 'react';
import { iconMask, type IconName } from '@/frame/components/Icon';

const CARD_ICONS = [
  'grip',
  'clock',
  'bell',
  'mail',
  'back',
  'edit',
  'loader',
  'user',
  'refresh',
  'check',
  'trash',
] as const satisfies readonly IconName[];

export type CardIconName = (typeof CARD_ICONS)[number];

export const CARD_ICON_MASKS = Object.fromEntries(
  CARD_ICONS.map((name) => [`--card-icon-${name}`, iconMask(name)]),
) as CSSProperties;

export function CardIcon({
  name,
  small,
  spin,
}: {
  name: CardIconName;
  small?: boolean;
  spin?: boolean;
}) {
  let className = `card-icon card-icon-${name}`;
  if (small) className += ' is-small';
  if (spin) className += ' spin';
  return <span className={className} aria-hidden="true" />;
}
