// Downloads of server files (the corpus, one document, the training dataset): the body is
// saved through a temporary object URL and a link clicked by script.
import { errorText } from '@/api/errors';
import { fetchRaw } from '@/api/fetchRaw';

const RELEASE_AFTER_MS = 1000;

async function refusal(response: Response, fallback: string): Promise<string> {
  const detail = await errorText(response);
  // errorText falls back to the status line when the body carries no detail.
  return detail.startsWith(String(response.status)) ? fallback : detail;
}

/** Saves the file at `path` as `filename`; raises the server's `detail` or `fallback`. */
export async function downloadFile(
  path: string,
  filename: string,
  fallback: string,
): Promise<void> {
  const response = await fetchRaw(path);
  if (!response.ok) throw new Error(await refusal(response, fallback));
  const url = URL.createObjectURL(await response.blob());
  const link = document.createElement('a');
  link.href = url;
  link.download = filename;
  link.rel = 'noopener';
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), RELEASE_AFTER_MS);
}
