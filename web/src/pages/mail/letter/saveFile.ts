// Saving a fetched file: the share sheet on a phone that has one, else a browser download.

import { openConfirm } from '@/frame/components/useConfirm';
import { isPhoneShell } from '@/env/setting';

function browserDownload(blob: Blob, name: string): void {
  const url = URL.createObjectURL(blob);
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  link.rel = 'noopener';
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60_000);
}

const isNamed = (error: unknown, name: string) =>
  error instanceof DOMException ? error.name === name : (error as Error)?.name === name;

export async function saveFile(blob: Blob, name: string): Promise<void> {
  const file = new File([blob], name, { type: blob.type });
  const canShare =
    isPhoneShell() &&
    typeof navigator.share === 'function' &&
    navigator.canShare?.({ files: [file] });
  if (!canShare) {
    browserDownload(blob, name);
    return;
  }
  try {
    await navigator.share({ files: [file] });
  } catch (error) {
    if (isNamed(error, 'AbortError')) return;
    if (!isNamed(error, 'NotAllowedError')) throw error;
    // The fetch took the user's gesture; ask for a fresh one.
    const answer = await openConfirm({
      title: 'Файл готов',
      confirmLabel: 'Сохранить или поделиться',
      cancelLabel: 'Отмена',
    }).answer;
    if (answer !== 'yes') return;
    try {
      await navigator.share({ files: [file] });
    } catch (again) {
      if (!isNamed(again, 'AbortError')) throw again;
    }
  }
}
