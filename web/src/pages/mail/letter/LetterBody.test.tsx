import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { LetterBody } from './LetterBody';

const letter = (patch: Partial<Parameters<typeof LetterBody>[0]['letter']>) => ({
  id: '1',
  subject: null,
  body_text: null,
  body_html: null,
  quote_offset: null,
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
    expect(frame.getAttribute('sandbox')).toBe('allow-same-origin');
    expect(frame.getAttribute('srcdoc')).toContain('<table border="1">');
  });

  it('says so when there is no body', () => {
    render(<LetterBody letter={letter({ body_text: '  ', body_html: '' })} />);
    expect(screen.getByText('Тело письма пустое.')).toBeInTheDocument();
  });
});
