import { act, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, test, vi } from 'vitest';
import { installFakeFetch, json } from '@/test/fakeServer';
import { installFakeShell } from '@/test/fakeShell';
import { EnrollmentBlock } from './EnrollmentBlock';
import { outcomeAddress } from '@/native/enrollment/enroll';

function enrollmentFile(text = 'morvessa-enroll-v1 …') {
  return new File([text], 'office.morvessa', { type: 'text/plain' });
}

function chooser(): HTMLInputElement {
  return document.querySelector('input[type="file"]') as HTMLInputElement;
}

describe('enrollment block', () => {
  test('joins with the chosen file, shows the steps, and fills both login fields', async () => {
    let finish: () => void = () => {};
    const shell = installFakeShell({
      accept_enrollment: () =>
        new Promise((resolve) => {
          finish = () =>
            resolve({
              title: 'Mac подключён',
              host: 'office-mac',
              next_step: 'Войдите с ключом из письма администратора.',
              server_url: null,
              server_host: '100.64.0.7',
              token: 'enrolled-key',
            });
        }),
    });
    installFakeFetch(() => json({}));
    const onAddress = vi.fn();
    const onKey = vi.fn();
    const user = userEvent.setup();
    render(<EnrollmentBlock onAddress={onAddress} onKey={onKey} />);
    expect(chooser().accept).toBe('.morvessa,text/plain');

    await user.type(screen.getByLabelText('Название устройства — необязательно'), ' Ноутбук ');
    await user.upload(chooser(), enrollmentFile('код подключения'));
    expect(await screen.findByRole('button', { name: 'Подключаюсь к сети…' })).toBeDisabled();
    act(() => shell.emit('enroll-progress', 'Запускаю частную сеть…'));
    expect(await screen.findByRole('button', { name: 'Запускаю частную сеть…' })).toBeDisabled();
    finish();

    expect(await screen.findByText('Mac подключён · office-mac')).toBeInTheDocument();
    expect(screen.getByText('Войдите с ключом из письма администратора.')).toBeInTheDocument();
    expect(screen.getByText('Адрес сервера и ключ доступа заполнены.')).toBeInTheDocument();
    expect(shell.calls[0]).toEqual({
      name: 'accept_enrollment',
      args: { text: 'код подключения', name: 'Ноутбук' },
    });
    expect(localStorage.getItem('morvessa_api')).toBe('http://100.64.0.7:8000');
    expect(onAddress).toHaveBeenCalledWith('http://100.64.0.7:8000');
    expect(onKey).toHaveBeenCalledWith('enrolled-key');
  });

  test('a refusal shows its text, and the same file can be chosen again', async () => {
    installFakeShell({
      accept_enrollment: () => Promise.reject(new Error('Код подключения устарел')),
    });
    const user = userEvent.setup();
    render(<EnrollmentBlock onAddress={vi.fn()} onKey={vi.fn()} />);
    await user.upload(chooser(), enrollmentFile());
    expect(await screen.findByRole('alert')).toHaveTextContent('Код подключения устарел');
    expect(chooser().value).toBe('');
    expect(screen.getByRole('button', { name: 'Открыть файл подключения' })).toBeEnabled();
  });

  test('without a key in the outcome only the address is reported filled', async () => {
    installFakeShell({
      accept_enrollment: () => ({ title: 'Готово', host: 'mac', server_url: 'http://mac:9000/' }),
    });
    installFakeFetch(() => json({}));
    const onKey = vi.fn();
    const user = userEvent.setup();
    render(<EnrollmentBlock onAddress={vi.fn()} onKey={onKey} />);
    await user.upload(chooser(), enrollmentFile());
    expect(await screen.findByText('Адрес сервера заполнен.')).toBeInTheDocument();
    expect(localStorage.getItem('morvessa_api')).toBe('http://mac:9000');
    expect(onKey).not.toHaveBeenCalled();
  });

  test('outside the shell there is no block', () => {
    const { container } = render(<EnrollmentBlock onAddress={vi.fn()} onKey={vi.fn()} />);
    expect(container).toBeEmptyDOMElement();
  });
});

test.each([
  ['', '100.64.0.7', 'http://100.64.0.7:8000'],
  ['http://mac.tail:8000/', 'ignored', 'http://mac.tail:8000'],
  ['https://mac.tail', '', 'https://mac.tail:8000'],
  ['', '[fd7a::1]:8123', 'http://[fd7a::1]:8123'],
  ['', '', ''],
])('outcome address from %j and %j', (url, host, address) => {
  expect(outcomeAddress(url, host)).toBe(address);
});
