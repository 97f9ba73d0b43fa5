import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { buildLetterDocument } from './letterDocument';
import type { LetterLook } from './letterStyle';
import { useInlineImages } from './useInlineImages';
import { useLetterColors } from './useLetterColors';
import './LetterFrame.css';

const REMEASURE_MS = 600;
const MIN_HEIGHT = 40;

export interface LetterFrameProps {
  emailId: string;
  html: string;
  tableStyled: boolean;
  look: LetterLook;
  title: string;
  remoteContent: boolean;
}

/**
 * The letter's HTML in a frame that may be read by the page (for its height) but runs no
 * script and submits no form. Its links open in a new window without an opener, never
 * inside the frame or over the page.
 */
export function LetterFrame({
  emailId,
  html,
  tableStyled,
  look,
  title,
  remoteContent,
}: LetterFrameProps) {
  const colors = useLetterColors();
  const { ready, images } = useInlineImages(emailId, html);
  const frame = useRef<HTMLIFrameElement>(null);
  const [height, setHeight] = useState(MIN_HEIGHT);
  const doc = useMemo(
    () =>
      ready ? buildLetterDocument(html, { look, colors, tableStyled, images, remoteContent }) : '',
    [ready, html, look, colors, tableStyled, images, remoteContent],
  );

  const measure = useCallback(() => {
    const inner = frame.current?.contentDocument;
    if (!inner?.documentElement) return;
    const content = Math.max(inner.documentElement.scrollHeight, inner.body?.scrollHeight ?? 0);
    setHeight(Math.max(MIN_HEIGHT, content + 8));
  }, []);

  const onLoad = useCallback(() => {
    measure();
    setTimeout(measure, REMEASURE_MS);
  }, [measure]);

  useEffect(() => {
    const element = frame.current;
    if (!element || typeof ResizeObserver === 'undefined') return;
    let width = element.clientWidth;
    const observer = new ResizeObserver(() => {
      if (element.clientWidth !== width) {
        width = element.clientWidth;
        measure();
      }
    });
    observer.observe(element);
    return () => observer.disconnect();
  }, [measure]);

  return (
    <iframe
      ref={frame}
      className={`letter-frame${look === 'original' ? ' is-original' : ''}`}
      title={title}
      sandbox="allow-same-origin allow-popups allow-popups-to-escape-sandbox"
      referrerPolicy="no-referrer"
      srcDoc={doc}
      style={{ height, colorScheme: look === 'original' ? 'light' : colors.scheme }}
      onLoad={onLoad}
    />
  );
}
