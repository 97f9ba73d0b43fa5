// What an attachment can be previewed as inside the page, and the name it is saved under.

export type PreviewKind = 'pdf' | 'image' | 'audio' | 'video' | 'text';

const TEXT_EXTENSIONS = new Set(['txt', 'csv', 'json', 'xml', 'md', 'log']);

function kindOfType(type: string | null | undefined): PreviewKind | null {
  const value = (type ?? '').split(';')[0].trim().toLowerCase();
  if (!value || value === 'application/octet-stream') return null;
  if (value === 'application/pdf') return 'pdf';
  if (value.startsWith('image/')) return 'image';
  if (value.startsWith('audio/')) return 'audio';
  if (value.startsWith('video/')) return 'video';
  if (value.startsWith('text/') || value === 'application/json' || value === 'application/xml') {
    return 'text';
  }
  return null;
}

const EXTENSION_KINDS: Record<string, PreviewKind> = {
  pdf: 'pdf',
  png: 'image',
  jpg: 'image',
  jpeg: 'image',
  gif: 'image',
  webp: 'image',
  svg: 'image',
  mp3: 'audio',
  wav: 'audio',
  ogg: 'audio',
  m4a: 'audio',
  mp4: 'video',
  webm: 'video',
  mov: 'video',
};

function kindOfName(name: string | null | undefined): PreviewKind | null {
  const extension = (name ?? '').toLowerCase().split('.').pop() ?? '';
  if (TEXT_EXTENSIONS.has(extension)) return 'text';
  return EXTENSION_KINDS[extension] ?? null;
}

/** The answer's type first, then the letter's metadata, then the file name. */
export function previewKind(
  answerType: string | null | undefined,
  metaType: string | null | undefined,
  name: string | null | undefined,
): PreviewKind | null {
  return kindOfType(answerType) ?? kindOfType(metaType) ?? kindOfName(name);
}

/** A file name with no path separators in it, so a download never lands outside its folder. */
export function downloadName(name: string | null | undefined, position: number): string {
  const base = name?.trim() || `attachment-${position + 1}`;
  return base.replace(/[/\\]/g, '_');
}
