import { render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { MarkdownView } from './MarkdownView';

describe('markdown view', () => {
  it('shows raw HTML as text instead of elements', () => {
    const { container } = render(
      <MarkdownView>
        {'Привет <img src=x onerror="alert(1)"> и <b>жирный</b>\n\n<script>alert(2)</script>'}
      </MarkdownView>,
    );
    expect(container.querySelector('img, script, b')).toBeNull();
    expect(container.textContent).toContain('<b>');
  });

  it('keeps safe link schemes and drops the rest', () => {
    render(
      <MarkdownView>
        {
          '[web](https://example.org) [mail](mailto:a@b.c) [js](javascript:alert(1)) [data](data:text/html,hi) [chat](xmpp:a@b.c)'
        }
      </MarkdownView>,
    );
    expect(screen.getByText('web').closest('a')).toHaveAttribute('href', 'https://example.org');
    expect(screen.getByText('mail').closest('a')).toHaveAttribute('href', 'mailto:a@b.c');
    expect(screen.getByText('chat').closest('a')).toHaveAttribute('href', 'xmpp:a@b.c');
    expect(screen.getByText('js').closest('a')).toBeNull();
    expect(screen.getByText('data').closest('a')).toBeNull();
  });

  it('renders the GitHub extensions', () => {
    const { container } = render(
      <MarkdownView>
        {
          '| a | b |\n|---|---|\n| 1 | 2 |\n\n- [x] сделано\n- [ ] нет\n\n~~старое~~ текст[^1]\n\n[^1]: сноска'
        }
      </MarkdownView>,
    );
    expect(container.querySelector('table td')).toHaveTextContent('1');
    expect(container.querySelectorAll('input[type="checkbox"]')).toHaveLength(2);
    expect(container.querySelector('del')).toHaveTextContent('старое');
    expect(container.querySelector('.footnotes')).toHaveTextContent('сноска');
  });
});
