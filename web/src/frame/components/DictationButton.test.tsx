import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { fakeServer, json } from '@/test/fakeServer';
import { DictationButton } from './DictationButton';

// A microphone whose loudness the test sets, and a recorder that hands over one chunk.
let level = 0;
const stopped: string[] = [];

class FakeRecorder {
  static isTypeSupported = (type: string) => type === 'audio/webm';
  state = 'inactive';
  mimeType: string;
  ondataavailable: ((event: { data: Blob }) => void) | null = null;
  onstop: (() => void) | null = null;
  constructor(_stream: unknown, options?: { mimeType?: string }) {
    this.mimeType = options?.mimeType ?? '';
  }
  start() {
    this.state = 'recording';
  }
  stop() {
    this.state = 'inactive';
    stopped.push('recorder');
    this.ondataavailable?.({ data: new Blob(['voice'], { type: this.mimeType }) });
    queueMicrotask(() => this.onstop?.());
  }
}

class FakeAudioContext {
  createAnalyser() {
    return {
      fftSize: 0,
      getFloatTimeDomainData: (frame: Float32Array) => frame.fill(level),
    };
  }
  createMediaStreamSource() {
    return { connect: () => {} };
  }
  close() {
    return Promise.resolve();
  }
}

function microphone(allowed = true) {
  const stream = { getTracks: () => [{ stop: () => stopped.push('track') }] };
  Object.defineProperty(navigator, 'mediaDevices', {
    configurable: true,
    value: {
      getUserMedia: allowed
        ? vi.fn(async () => stream)
        : vi.fn(async () => Promise.reject(new DOMException('denied', 'NotAllowedError'))),
    },
  });
}

beforeEach(() => {
  level = 0;
  stopped.length = 0;
  localStorage.setItem('morvessa_api', 'http://127.0.0.1:8000');
  vi.stubGlobal('MediaRecorder', FakeRecorder);
  vi.stubGlobal('AudioContext', FakeAudioContext);
  microphone();
});

afterEach(() => vi.useRealTimers());

async function press() {
  await act(async () => {
    fireEvent.click(screen.getByRole('button'));
  });
}

describe('dictation button', () => {
  it('records until a pause after speech, then hands over the trimmed text', async () => {
    vi.useFakeTimers();
    const server = fakeServer({ 'POST /api/voice/transcribe': { text: '  купить молоко ' } });
    const onText = vi.fn();
    const onBusy = vi.fn();
    render(<DictationButton onText={onText} label="Голосом" onBusyChange={onBusy} />);
    await press();
    const button = screen.getByRole('button');
    expect(button).toHaveAttribute('title', 'Остановить и распознать');
    expect(button).toHaveTextContent('Готово');

    level = 0.05;
    await act(() => vi.advanceTimersByTimeAsync(900));
    level = 0;
    await act(() => vi.advanceTimersByTimeAsync(750));
    expect(screen.getByText('тишина…')).toBeInTheDocument();
    expect(onText).not.toHaveBeenCalled();
    await act(() => vi.advanceTimersByTimeAsync(1200));

    expect(stopped).toEqual(expect.arrayContaining(['recorder', 'track']));
    await vi.waitFor(() => expect(onText).toHaveBeenCalledWith('купить молоко'));
    expect(server.requests[0].url).toBe('http://127.0.0.1:8000/api/voice/transcribe');
    const sent = vi.mocked(fetch).mock.calls[0][1]?.body as FormData;
    expect((sent.get('audio') as File).name).toBe('dictation.webm');
    expect(screen.getByRole('button')).toHaveAttribute('title', 'Надиктовать');
    expect(onBusy.mock.calls.map(([busy]) => busy)).toEqual([false, true, false]);
  });

  it('gives up after six seconds without speech', async () => {
    vi.useFakeTimers();
    fakeServer({ 'POST /api/voice/transcribe': { text: '   ' } });
    render(<DictationButton onText={() => {}} />);
    await press();
    await act(() => vi.advanceTimersByTimeAsync(5850));
    expect(screen.getByText('5 с')).toBeInTheDocument();
    await act(() => vi.advanceTimersByTimeAsync(300));
    await vi.waitFor(() =>
      expect(screen.getByRole('alert')).toHaveTextContent(
        'Речь не распозналась — попробуйте ещё раз',
      ),
    );
  });

  it.each([
    [
      'no recorder',
      () => vi.stubGlobal('MediaRecorder', undefined),
      'Запись звука в этом окне недоступна',
    ],
    ['a refused microphone', () => microphone(false), 'Не дали доступ к микрофону'],
  ])('explains %s', async (_name, arrange, message) => {
    arrange();
    render(<DictationButton onText={() => {}} />);
    await press();
    expect(await screen.findByRole('alert')).toHaveTextContent(message);
  });

  it('lets the microphone go and explains when the recorder cannot start', async () => {
    class BrokenRecorder extends FakeRecorder {
      start() {
        throw new DOMException('no encoder', 'NotSupportedError');
      }
    }
    vi.stubGlobal('MediaRecorder', BrokenRecorder);
    render(<DictationButton onText={() => {}} />);
    await press();
    expect(await screen.findByRole('alert')).toHaveTextContent(
      'Запись звука в этом окне недоступна',
    );
    expect(stopped).toContain('track');
    expect(screen.getByRole('button')).toBeEnabled();
  });

  it.each([
    [
      json({ detail: 'Модель распознавания не загружена' }, 503),
      'Модель распознавания не загружена',
    ],
    [new Response('oops', { status: 500 }), 'Не удалось распознать'],
  ])('shows the server refusal', async (answer, message) => {
    fakeServer({ 'POST /api/voice/transcribe': answer });
    render(<DictationButton onText={() => {}} />);
    await press();
    await press();
    expect(await screen.findByRole('alert')).toHaveTextContent(message);
  });
});
