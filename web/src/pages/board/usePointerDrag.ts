// Dragging a card with touch or a pen: the grip captures the pointer, a preview with the
// title follows it, the board scrolls near its left and right edges, and the column under
// the pointer takes the card on release. Mouse drags use the browser's own drag and drop.
import {
  useCallback,
  useEffect,
  useRef,
  useState,
  type PointerEvent,
  type RefCallback,
  type RefObject,
} from 'react';
import type { Task, TaskCategory as Category } from '@/api/resources/tasks';

const EDGE_PX = 48;
const SCROLL_STEP_PX = 16;

export interface PointerDrag {
  task: Task;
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
): {
  drag: PointerDrag | null;
  start: (task: Task, event: PointerEvent<HTMLElement>) => void;
  preview: RefCallback<HTMLDivElement>;
} {
  const [drag, setDrag] = useState<PointerDrag | null>(null);
  const ended = useRef<(() => void) | null>(null);
  // The preview follows the pointer through its style alone; the board renders again only
  // when the column under the pointer changes.
  const preview = useRef<HTMLDivElement | null>(null);
  const position = useRef({ x: 0, y: 0 });

  useEffect(() => () => ended.current?.(), []);

  const start = useCallback(
    (task: Task, event: PointerEvent<HTMLElement>) => {
      if (event.pointerType === 'mouse' || !event.isPrimary) return;
      event.preventDefault();
      const handle = event.currentTarget;
      const pointerId = event.pointerId;
      handle.setPointerCapture(pointerId);
      const place = (x: number, y: number) => {
        position.current = { x, y };
        if (preview.current) preview.current.style.transform = previewAt(x, y);
        const over = columnAt(x, y);
        setDrag((shown) => (shown?.task === task && shown.over === over ? shown : { task, over }));
      };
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

  // The preview is drawn after the first move: put it where the pointer already is.
  const placePreview = useCallback((element: HTMLDivElement | null) => {
    preview.current = element;
    if (element) element.style.transform = previewAt(position.current.x, position.current.y);
  }, []);

  return { drag, start, preview: placePreview };
}

const previewAt = (x: number, y: number) => `translate(${x + 8}px, ${y + 8}px)`;
