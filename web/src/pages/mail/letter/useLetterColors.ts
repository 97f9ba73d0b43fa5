// The interface colours the letter frame is painted with, following theme switches.

import { useEffect, useState } from 'react';
import type { LetterColors } from './letterStyle';

function read(): LetterColors {
  const style = getComputedStyle(document.documentElement);
  const token = (name: string, fallback: string) => style.getPropertyValue(name).trim() || fallback;
  return {
    text: token('--text', '#171c26'),
    muted: token('--muted', '#545c6b'),
    accent: token('--accent-text', '#3a5a82'),
    line: token('--line', 'rgba(16, 26, 45, 0.14)'),
    surface: token('--surface-2', '#ecf0f5'),
    scheme: document.documentElement.dataset.theme === 'light' ? 'light' : 'dark',
  };
}

export function useLetterColors(): LetterColors {
  const [colors, setColors] = useState(read);
  useEffect(() => {
    const observer = new MutationObserver(() => setColors(read()));
    observer.observe(document.documentElement, {
      attributes: true,
      attributeFilter: ['data-theme'],
    });
    return () => observer.disconnect();
  }, []);
  return colors;
}
