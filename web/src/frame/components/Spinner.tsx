import { Icon, type IconName } from './Icon';

export interface SpinnerProps {
  /** The loader by default; a control's own icon (e.g. refresh) may turn instead. */
  name?: IconName;
  size?: number;
}

/**
 * A turning icon for an operation in progress. Mount it only while the operation runs and
 * put the control's resting icon in its place afterwards, so nothing turns without a reason.
 * It stands still while the window is hidden (motion.ts) and turns slower for users who ask
 * for less motion (base.css, where the "spin" class lives). A server job that runs for
 * minutes shows a JobProgress instead.
 */
export function Spinner({ name = 'loader', size = 16 }: SpinnerProps) {
  return <Icon name={name} size={size} className="spin" />;
}

export interface BusyIconProps {
  busy: boolean;
  /** The icon shown at rest. */
  name: IconName;
  size?: number;
}

/** A control's icon that gives way to the spinner while the control's operation runs. */
export function BusyIcon({ busy, name, size = 16 }: BusyIconProps) {
  return busy ? <Spinner size={size} /> : <Icon name={name} size={size} />;
}
