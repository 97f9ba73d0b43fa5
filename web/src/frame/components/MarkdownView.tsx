import Markdown, { defaultUrlTransform, type Components } from 'react-markdown';
import remarkGfm from 'remark-gfm';
import './MarkdownView.css';

export interface MarkdownViewProps {
  children: string | null | undefined;
  className?: string;
}

const plugins = [remarkGfm];

const components: Components = {
  a({ href, children, node: _node, ...rest }) {
    // Links leave the application; the page itself never navigates to them.
    if (!href) return <span>{children}</span>;
    return (
      <a {...rest} href={href} target="_blank" rel="noopener noreferrer">
        {children}
      </a>
    );
  },
};

/** The elements of a Markdown text, without a box of their own (see MarkdownView). */
export function MarkdownContent({ children }: { children: string }) {
  return (
    <Markdown remarkPlugins={plugins} urlTransform={defaultUrlTransform} components={components}>
      {children}
    </Markdown>
  );
}

/**
 * Markdown with tables, task lists, footnotes and strikethrough. Raw HTML in the source is
 * shown as text (react-markdown never parses it without rehype-raw) and link targets keep
 * only the http(s), irc(s), mailto and xmpp schemes.
 */
export function MarkdownView({ children, className }: MarkdownViewProps) {
  return (
    <div className={className ? `markdown ${className}` : 'markdown'}>
      <MarkdownContent>{children ?? ''}</MarkdownContent>
    </div>
  );
}
