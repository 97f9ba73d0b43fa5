// The rules for files attached to a chat message.
import { t } from '@/i18n/translate';

export const MAX_FILES = 5;
export const MAX_FILE_BYTES = 10 * 1024 * 1024;
export const ACCEPTED_FILES = '.txt,.md,.csv,.json,.xml,.html,.pdf,.docx,image/*';
export const FILES_ONLY_TEXT = 'Посмотри приложенные файлы.';

export interface FileDescription {
  name: string;
  type: string;
  size: number;
}

export interface AddedFiles<F extends FileDescription> {
  files: F[];
  /** The last refusal, already translated; null when every file was taken. */
  error: string | null;
}

const sameFile = (a: FileDescription, b: FileDescription) => a.name === b.name && a.size === b.size;

/**
 * Adds chosen or dropped files to those already attached: a file over 10 MB is refused, one
 * equal in name and size to an attached one is taken once, and beyond five the list is cut.
 */
export function addFiles<F extends FileDescription>(current: F[], incoming: F[]): AddedFiles<F> {
  const files = [...current];
  let error: string | null = null;
  for (const file of incoming) {
    if (file.size > MAX_FILE_BYTES) {
      error = t('Файл «{name}» больше 10 МБ').replace('{name}', file.name);
      continue;
    }
    if (files.some((f) => sameFile(f, file))) continue;
    if (files.length >= MAX_FILES) {
      error = t('К сообщению можно приложить не больше 5 файлов');
      continue;
    }
    files.push(file);
  }
  return { files, error };
}

/** "IMG" for images, else the extension in capitals (at most four letters), else "FILE". */
export function fileBadge(file: { name: string; type?: string; content_type?: string }): string {
  const type = file.type ?? file.content_type ?? '';
  if (type.startsWith('image/')) return 'IMG';
  const dot = file.name.lastIndexOf('.');
  const extension = dot > 0 ? file.name.slice(dot + 1) : '';
  return extension ? extension.slice(0, 4).toUpperCase() : 'FILE';
}

/** The text sent for a message: trimmed, or the stock request when only files go. */
export function messageText(typed: string, fileCount: number): string {
  const trimmed = typed.trim();
  return trimmed === '' && fileCount > 0 ? FILES_ONLY_TEXT : trimmed;
}
