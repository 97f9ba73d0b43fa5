import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { LetterBody } from './LetterBody';

const letter = (patch: Partial<Parameters<typeof LetterBody>[0]['letter']>) => ({
  id: '1',
  subject: null,
  body_text: null,
  body_html: null,
  quote_offset: null,
  from_addr: null,
  ...patch,
});

describe('letter body', () => {
  it('folds the quote until asked and folds it back', () => {
    const text = 'Да, подходит.\n\n> Добрый день! Подойдёт среда?';
    render(<LetterBody letter={letter({ body_text: text, quote_offset: 15 })} />);
    expect(screen.getByText('Да, подходит.')).toBeInTheDocument();
    expect(screen.queryByText(/Подойдёт среда/)).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Показать цитату и пересылку' }));
    expect(screen.getByText(/Подойдёт среда/)).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Скрыть цитату' }));
    expect(screen.queryByText(/Подойдёт среда/)).toBeNull();
  });

  it('does not fold a table-styled letter and shows it in a sandboxed frame', () => {
    const { container } = render(
      <LetterBody
        letter={letter({
          body_text: 'Счёт\n> старое',
          quote_offset: 5,
          body_html: '<table border="1"><tr><td>Счёт</td></tr></table>',
        })}
      />,
    );
    expect(screen.queryByRole('button', { name: 'Показать цитату и пересылку' })).toBeNull();
    const frame = container.querySelector('iframe')!;
    expect(frame.getAttribute('sandbox')).toBe(
      'allow-same-origin allow-popups allow-popups-to-escape-sandbox',
    );
    expect(frame.getAttribute('srcdoc')).toContain('<table border="1">');
  });

  it('loads pictures from the internet only when asked, always for a remembered sender', () => {
    const html = '<p>Скидки</p><img src="https://shop.example/pixel.gif">';
    const policy = (container: HTMLElement) =>
      /Content-Security-Policy" content="([^"]*)"/.exec(
        container.querySelector('iframe')!.getAttribute('srcdoc')!,
      )![1];
    const first = render(
      <LetterBody letter={letter({ body_html: html, from_addr: 'Shop@Example.org' })} />,
    );
    expect(policy(first.container)).toContain('img-src data: blob:;');
    fireEvent.click(screen.getByRole('button', { name: 'Показать изображения' }));
    expect(policy(first.container)).toContain('img-src data: blob: http: https:;');
    expect(screen.queryByRole('button', { name: 'Показать изображения' })).toBeNull();
    first.unmount();

    // Shown once, not remembered; then remembered for this sender only.
    const again = render(
      <LetterBody letter={letter({ body_html: html, from_addr: 'shop@example.org' })} />,
    );
    fireEvent.click(screen.getByRole('button', { name: 'Всегда показывать от этого отправителя' }));
    again.unmount();
    const later = render(
      <LetterBody letter={letter({ id: '2', body_html: html, from_addr: ' SHOP@example.org' })} />,
    );
    expect(screen.queryByRole('button', { name: 'Показать изображения' })).toBeNull();
    expect(policy(later.container)).toContain('https:');
    later.unmount();
    render(<LetterBody letter={letter({ body_html: html, from_addr: 'other@example.org' })} />);
    expect(screen.getByRole('button', { name: 'Показать изображения' })).toBeInTheDocument();
  });

  it('says so when there is no body', () => {
    render(<LetterBody letter={letter({ body_text: '  ', body_html: '' })} />);
    expect(screen.getByText('Тело письма пустое.')).toBeInTheDocument();
  });
});
