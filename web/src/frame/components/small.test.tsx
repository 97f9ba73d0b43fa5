import { render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { Alert } from './Alert';
import { BrandMark } from './BrandMark';
import {
  MAX_RECORDING_MS,
  dictationFileName,
  pickMimeType,
  recordingStatus,
  rootMeanSquare,
  shouldStop,
} from './dictation';
import { JobProgress, jobPercent } from './JobProgress';
import { skeletonWidth } from './Skeleton';

describe('job progress', () => {
  it.each([
    [{ status: 'done' }, 100],
    [{ status: 'running', progress_current: 1, progress_total: 3 }, 33],
    [{ status: 'running', progress_current: 9, progress_total: 4 }, 100],
    [{ status: 'running', progress_current: 5, progress_total: 0 }, null],
    [{ status: 'queued' }, null],
  ])('%j → %s', (job, percent) => {
    expect(jobPercent(job)).toBe(percent);
  });

  it('shows a still waiting track and a dash while running without a total', () => {
    const { container } = render(<JobProgress job={{ status: 'running' }} showValue />);
    expect(container.querySelector('.is-waiting')).not.toBeNull();
    expect(screen.getByRole('progressbar')).not.toHaveAttribute('aria-valuenow');
    expect(screen.getByText('—')).toBeInTheDocument();
  });
});

describe('alert', () => {
  it('is an alert for errors and a status otherwise', () => {
    render(
      <>
        <Alert kind="error">плохо</Alert>
        <Alert kind="success">хорошо</Alert>
      </>,
    );
    expect(screen.getByRole('alert')).toHaveTextContent('плохо');
    expect(screen.getByRole('status')).toHaveTextContent('хорошо');
  });
});

describe('brand mark', () => {
  it.each([
    [32, 2.9],
    [52, 2.6],
  ])('at %i pixels strokes %s', (size, stroke) => {
    render(<BrandMark size={size} />);
    const tile = screen.getByRole('img', { name: 'Morvessa' });
    expect(tile.style.width).toBe(`${size}px`);
    const svg = tile.querySelector('svg')!;
    expect(svg.getAttribute('width')).toBe(String(Math.round(size * 0.52)));
    expect(svg.getAttribute('stroke-width')).toBe(String(stroke));
  });
});

describe('skeleton widths', () => {
  it('vary by row within base and base + spread', () => {
    expect([0, 1, 2, 3].map((n) => skeletonWidth(n))).toEqual(['58%', '61%', '64%', '67%']);
    expect(skeletonWidth(1, 30, 24)).toBe('43%');
    expect(skeletonWidth(10)).toBe('88%');
  });
});

describe('dictation rules', () => {
  it('picks the first supported container', () => {
    expect(pickMimeType((t) => t === 'audio/webm' || t === 'audio/mp4')).toBe('audio/webm');
    expect(pickMimeType(() => false)).toBe('');
    expect(dictationFileName('audio/mp4;codecs=mp4a')).toBe('dictation.mp4');
    expect(dictationFileName('')).toBe('dictation.webm');
  });

  it.each([
    [{ elapsed: 5900, silence: 5900, heardSpeech: false }, false],
    [{ elapsed: 6000, silence: 6000, heardSpeech: false }, true],
    [{ elapsed: 9000, silence: 1700, heardSpeech: true }, false],
    [{ elapsed: 9000, silence: 1800, heardSpeech: true }, true],
    [{ elapsed: MAX_RECORDING_MS, silence: 0, heardSpeech: true }, true],
  ])('stop after %j: %s', (state, stop) => {
    expect(shouldStop(state)).toBe(stop);
  });

  it('shows silence only after a pause in speech', () => {
    const same = (s: string) => s;
    expect(recordingStatus({ elapsed: 4200, silence: 700, heardSpeech: true }, same)).toBe(
      'тишина…',
    );
    expect(recordingStatus({ elapsed: 4200, silence: 500, heardSpeech: true }, same)).toBe('4 с');
    expect(recordingStatus({ elapsed: 4200, silence: 4200, heardSpeech: false }, same)).toBe('4 с');
  });

  it('measures loudness as root mean square', () => {
    expect(rootMeanSquare(new Float32Array([0.02, -0.02, 0.02, -0.02]))).toBeCloseTo(0.02);
    expect(rootMeanSquare(new Float32Array(0))).toBe(0);
  });
});
