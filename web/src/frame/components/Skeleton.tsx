import type { CSSProperties } from 'react';
import './Skeleton.css';

/** Bar widths vary by row so a list of placeholders does not look like a grid of bricks. */
export function skeletonWidth(row: number, base = 58, spread = 34): string {
  return `${base + ((row * 37) % spread)}%`;
}

export interface SkeletonProps {
  width?: number | string;
  height?: number;
  className?: string;
  style?: CSSProperties;
}

/** One shimmering placeholder bar. */
export function Skeleton({ width = '100%', height = 12, className, style }: SkeletonProps) {
  return (
    <span
      className={className ? `skeleton ${className}` : 'skeleton'}
      style={{ width, height, ...style }}
      aria-hidden="true"
    />
  );
}

function Group({ className, children }: { className: string; children: React.ReactNode }) {
  return (
    <div className={`skeleton-group ${className}`} aria-busy="true">
      {children}
    </div>
  );
}

const range = (n: number) => Array.from({ length: n }, (_, i) => i);

/** Six mail rows: a round 34-pixel avatar and two lines. */
export function SkeletonMailRows() {
  return (
    <Group className="skeleton-mail">
      {range(6).map((i) => (
        <div key={i} className="skeleton-mail-row">
          <Skeleton width={34} height={34} className="skeleton-round" />
          <div className="skeleton-lines">
            <Skeleton width={skeletonWidth(i, 30, 24)} height={12} />
            <Skeleton width={skeletonWidth(i)} height={10} />
          </div>
        </div>
      ))}
    </Group>
  );
}

/** The three counters of the summary page. */
export function SkeletonSummaryNumbers() {
  return (
    <Group className="skeleton-numbers">
      {range(3).map((i) => (
        <div key={i} className="skeleton-number">
          <Skeleton width={56} height={30} />
          <Skeleton width={skeletonWidth(i, 44, 30)} height={11} />
          <Skeleton width={skeletonWidth(i + 1, 50, 30)} height={10} />
        </div>
      ))}
    </Group>
  );
}

/** Event rows: a time column and a title line. */
export function SkeletonEventRows({ count = 3 }: { count?: number }) {
  return (
    <Group className="skeleton-events">
      {range(count).map((i) => (
        <div key={i} className="skeleton-event-row">
          <Skeleton width={44} height={12} />
          <Skeleton width={skeletonWidth(i)} height={12} />
        </div>
      ))}
    </Group>
  );
}

/** A stack of blocks, 74 pixels high unless told. */
export function SkeletonBlocks({ count = 3, height = 74 }: { count?: number; height?: number }) {
  return (
    <Group className="skeleton-blocks">
      {range(count).map((i) => (
        <Skeleton key={i} height={height} className="skeleton-block" />
      ))}
    </Group>
  );
}

/** The events of one day in a calendar column. */
export function SkeletonDayEvents({ count = 4 }: { count?: number }) {
  return (
    <Group className="skeleton-day">
      {range(count).map((i) => (
        <div key={i} className="skeleton-day-event">
          <Skeleton width={skeletonWidth(i, 24, 20)} height={10} />
          <Skeleton width={skeletonWidth(i)} height={12} />
        </div>
      ))}
    </Group>
  );
}

const boardCards = [2, 1, 1, 1];

/** Four board columns holding 2, 1, 1 and 1 cards 96 pixels high. */
export function SkeletonBoard() {
  return (
    <Group className="skeleton-board">
      {boardCards.map((cards, column) => (
        <div key={column} className="skeleton-board-column">
          <Skeleton width={skeletonWidth(column, 40, 30)} height={12} />
          {range(cards).map((i) => (
            <Skeleton key={i} height={96} className="skeleton-block" />
          ))}
        </div>
      ))}
    </Group>
  );
}
