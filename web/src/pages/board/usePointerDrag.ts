// Dragging a card with touch or a pen: the grip captures the pointer, a preview with the
// title follows it, the board scrolls near its left and right edges, and the column under
// the pointer takes the card on release. Mouse drags use the browser's own drag and drop.
import { useCallback, useEffect, useRef, useState, type PointerEvent, type RefObject } from 'react';
import type { Task, TaskCategory as Category } from '@/api/resources/tasks';

const EDGE_PX = 48;
const SCROLL_STEP_PX = 16;

export interface PointerDrag {
  task: Task;
  x: number;
  y: number;
  over: Category | null;
}

export function columnAt(x: number, y: number): Category | null {
  const element = document.elementFromPoint(x, y);
  const column = element?.closest<HTMLElement>('[data-category]');
  return (column?.dataset.category as Category | undefined) ?? null;
}

export function usePointerDrag(
  board: RefObject<HTMLElement | null>,
  onDrop: (task: Task, category: Category) => void,
): { drag: PointerDrag | null; start: (task: Task, event: PointerEvent<HTMLElement>) => void } {
  const [drag, setDrag] = useState<PointerDrag | null>(null);
  const ended = useRef<(() => void) | null>(null);

  useEffect(() => () => ended.current?.(), []);

  const start = useCallback(
    (task: Task, event: PointerEvent<HTMLElement>) => {
      if (event.pointerType === 'mouse' || !event.isPrimary) return;
      event.preventDefault();
      const handle = event.currentTarget;
      const pointerId = event.pointerId;
      handle.setPointerCapture(pointerId);
      const place = (x: number, y: number) => setDrag({ task, x, y, over: columnAt(x, y) });
      place(event.clientX, event.clientY);

      const move = (e: globalThis.PointerEvent) => {
        if (e.pointerId !== pointerId) return;
        const area = board.current?.getBoundingClientRect();
        if (board.current && area) {
          if (e.clientX - area.left < EDGE_PX) board.current.scrollLeft -= SCROLL_STEP_PX;
          else if (area.right - e.clientX < EDGE_PX) board.current.scrollLeft += SCROLL_STEP_PX;
        }
        place(e.clientX, e.clientY);
      };
      const finish = (e: globalThis.PointerEvent, drop: boolean) => {
        if (e.pointerId !== pointerId) return;
        cleanup();
        setDrag(null);
        const target = drop ? columnAt(e.clientX, e.clientY) : null;
        if (target && target !== task.category) onDrop(task, target);
      };
      const up = (e: globalThis.PointerEvent) => finish(e, true);
      const cancel = (e: globalThis.PointerEvent) => finish(e, false);
      const cleanup = () => {
        handle.removeEventListener('pointermove', move);
        handle.removeEventListener('pointerup', up);
        handle.removeEventListener('pointercancel', cancel);
        ended.current = null;
      };
      handle.addEventListener('pointermove', move);
      handle.addEventListener('pointerup', up);
      handle.addEventListener('pointercancel', cancel);
      ended.current = cleanup;
    },
    [board, onDrop],
  );

  return { drag, start };
}
