import { memo, type MouseEvent } from 'react';
import { useNavigate } from 'react-router-dom';
import { MarkdownView } from '@/frame/components/MarkdownView';

/**
 * Markdown whose links to letters (/mail/…) open inside the application; others leave it.
 * Kept from re-rendering while its text stays the same: the section polls every few seconds
 * and a long thread takes a noticeable moment to parse.
 */
export const InAppMarkdown = memo(function InAppMarkdown({ children }: { children: string }) {
  const navigate = useNavigate();
  const onClick = (event: MouseEvent<HTMLDivElement>) => {
    const link = (event.target as Element).closest('a');
    const href = link?.getAttribute('href') ?? '';
    if (!href.startsWith('/mail/')) return;
    event.preventDefault();
    navigate(href);
  };
  return (
    <div className="ctx-markdown" onClickCapture={onClick}>
      <MarkdownView>{children}</MarkdownView>
    </div>
  );
});
