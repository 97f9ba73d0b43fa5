import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { buildLetterDocument } from './letterDocument';
import type { LetterLook } from './letterStyle';
import { useInlineImages } from './useInlineImages';
import { useLetterColors } from './useLetterColors';
import './LetterFrame.css';

const REMEASURE_MS = 600;
const MIN_HEIGHT = 40;
const OPENABLE = /^(?:https?:|mailto:)/i;

export interface LetterFrameProps {
  emailId: string;
  html: string;
  tableStyled: boolean;
  look: LetterLook;
  title: string;
}

/**
 * The letter's HTML in a frame that may be read by the page (for its height) but runs no
 * script, submits no form and opens nothing by itself.
 */
export function LetterFrame({ emailId, html, tableStyled, look, title }: LetterFrameProps) {
  const colors = useLetterColors();
  const { ready, images } = useInlineImages(emailId, html);
  const frame = useRef<HTMLIFrameElement>(null);
  const [height, setHeight] = useState(MIN_HEIGHT);
  const doc = useMemo(
    () => (ready ? buildLetterDocument(html, { look, colors, tableStyled, images }) : ''),
    [ready, html, look, colors, tableStyled, images],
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
    const inner = frame.current?.contentDocument;
    // Links open outside the letter, never inside the frame or over the page.
    inner?.addEventListener('click', (event) => {
      const link = (event.target as Element | null)?.closest?.('a[href]');
      if (!link) return;
      event.preventDefault();
      const href = link.getAttribute('href') ?? '';
      if (OPENABLE.test(href.trim())) window.open(href.trim(), '_blank', 'noopener,noreferrer');
    });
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
      sandbox="allow-same-origin"
      referrerPolicy="no-referrer"
      srcDoc={doc}
      style={{ height, colorScheme: look === 'original' ? 'light' : colors.scheme }}
      onLoad={onLoad}
    />
  );
}
