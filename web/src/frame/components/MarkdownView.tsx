import Markdown, { defaultUrlTransform, type Components, type Options } from 'react-markdown';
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

export interface MarkdownContentProps {
  children: string;
  /** Steps over the finished HTML tree, and the components of the elements they add. */
  extend?: { rehypePlugins: Options['rehypePlugins']; components: Components };
}

/** The elements of a Markdown text, without a box of their own (see MarkdownView). */
export function MarkdownContent({ children, extend }: MarkdownContentProps) {
  return (
    <Markdown
      remarkPlugins={plugins}
      rehypePlugins={extend?.rehypePlugins}
      urlTransform={defaultUrlTransform}
      components={extend ? { ...components, ...extend.components } : components}
    >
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
