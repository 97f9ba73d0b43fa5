// Saving an answer as a Markdown file through the browser's download.
import { localDate } from '@/lib/localDate';
import { toDate } from '@/frame/format/dates';

export function answerFileName(createdAt: string | null): string {
  return `morvessa-${localDate(toDate(createdAt) ?? new Date())}.md`;
}

export function downloadAnswer(text: string, createdAt: string | null): void {
  const blob = new Blob([text], { type: 'text/markdown;charset=utf-8' });
  const url = URL.createObjectURL(blob);
  const link = document.createElement('a');
  link.href = url;
  link.download = answerFileName(createdAt);
  link.rel = 'noopener';
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60_000);
}
