// Inline images of a letter (src="cid:…") fetched once and held as local object addresses,
// released when the letter changes.

import { useEffect, useState } from 'react';
import { fetchFile, inlineImagePath } from '../mailApi';
import { contentIds } from './letterDocument';

export interface InlineImages {
  ready: boolean;
  images: Map<string, string>;
}

export function useInlineImages(emailId: string, html: string | null | undefined): InlineImages {
  const [state, setState] = useState<{ for: string; images: Map<string, string> }>({
    for: '',
    images: new Map(),
  });
  const key = `${emailId}\n${html ?? ''}`;
  const ids = contentIds(html);
  const needed = ids.length > 0;

  useEffect(() => {
    if (!html) return;
    const wanted = contentIds(html);
    if (wanted.length === 0) return;
    let live = true;
    const made: string[] = [];
    void Promise.allSettled(
      wanted.map(async (cid) => {
        const blob = await fetchFile(inlineImagePath(emailId, cid));
        if (!blob.type.startsWith('image/') && blob.type !== '') throw new Error('not an image');
        const url = URL.createObjectURL(blob);
        made.push(url);
        return [cid, url] as const;
      }),
    ).then((results) => {
      const images = new Map<string, string>();
      for (const result of results) if (result.status === 'fulfilled') images.set(...result.value);
      if (live) setState({ for: `${emailId}\n${html}`, images });
    });
    return () => {
      live = false;
      made.forEach((url) => URL.revokeObjectURL(url));
    };
  }, [emailId, html]);

  if (!needed) return { ready: true, images: state.images };
  return { ready: state.for === key, images: state.for === key ? state.images : new Map() };
}
