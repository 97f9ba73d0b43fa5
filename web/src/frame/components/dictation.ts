// Timing rules of voice input: when a recording counts as speech and when it stops by itself.

export const DICTATION_MIME_TYPES = ['audio/webm;codecs=opus', 'audio/webm', 'audio/mp4'];
export const FRAME_SIZE = 1024;
export const SAMPLE_EVERY_MS = 150;
export const SPEECH_RMS = 0.012;
export const SILENCE_AFTER_SPEECH_MS = 1800;
export const NO_SPEECH_MS = 6000;
export const MAX_RECORDING_MS = 120_000;
export const SHOW_SILENCE_AFTER_MS = 600;

/** The first container the recorder supports, or "" for the browser's own default. */
export function pickMimeType(isSupported: (type: string) => boolean): string {
  return DICTATION_MIME_TYPES.find((type) => isSupported(type)) ?? '';
}

export function dictationFileName(mimeType: string): string {
  return mimeType.includes('mp4') ? 'dictation.mp4' : 'dictation.webm';
}

export function rootMeanSquare(frame: Float32Array): number {
  if (frame.length === 0) return 0;
  let sum = 0;
  for (const sample of frame) sum += sample * sample;
  return Math.sqrt(sum / frame.length);
}

export interface ListenState {
  /** Milliseconds since recording started. */
  elapsed: number;
  /** Milliseconds since the last frame with speech, or since the start when none came. */
  silence: number;
  heardSpeech: boolean;
}

export function shouldStop({ elapsed, silence, heardSpeech }: ListenState): boolean {
  if (elapsed >= MAX_RECORDING_MS) return true;
  if (heardSpeech) return silence >= SILENCE_AFTER_SPEECH_MS;
  return elapsed >= NO_SPEECH_MS;
}

/** What the button shows while recording: "тишина…" in a pause after speech, else seconds. */
export function recordingStatus(
  { elapsed, silence, heardSpeech }: ListenState,
  t: (text: string) => string,
): string {
  if (heardSpeech && silence > SHOW_SILENCE_AFTER_MS) return t('тишина…');
  return `${Math.floor(elapsed / 1000)} ${t('с')}`;
}
