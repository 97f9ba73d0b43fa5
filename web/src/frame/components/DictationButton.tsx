import { useEffect, useRef, useState } from 'react';
import { fetchRaw } from '@/api/fetchRaw';
import { useI18n } from '@/i18n/useI18n';
import {
  FRAME_SIZE,
  SAMPLE_EVERY_MS,
  SPEECH_RMS,
  dictationFileName,
  pickMimeType,
  recordingStatus,
  rootMeanSquare,
  shouldStop,
  type ListenState,
} from './dictation';
import { BusyIcon } from './Spinner';
import './DictationButton.css';

const TRANSCRIBE_TIMEOUT_MS = 180_000;

type Phase = 'idle' | 'starting' | 'recording' | 'working';

export interface DictationButtonProps {
  onText: (text: string) => void;
  title?: string;
  label?: string;
  disabled?: boolean;
  onStart?: () => void;
  onBusyChange?: (busy: boolean) => void;
}

interface Session {
  stream: MediaStream;
  recorder: MediaRecorder;
  audio: AudioContext;
  timer: ReturnType<typeof setInterval>;
  cancelled: boolean;
}

async function transcribe(audio: Blob, fileName: string): Promise<string> {
  const form = new FormData();
  form.append('audio', audio, fileName);
  const response = await fetchRaw('/api/voice/transcribe', {
    method: 'POST',
    body: form,
    timeoutMs: TRANSCRIBE_TIMEOUT_MS,
  });
  let body: unknown = null;
  try {
    body = await response.json();
  } catch {
    body = null;
  }
  const record = body && typeof body === 'object' ? (body as Record<string, unknown>) : {};
  if (!response.ok) {
    throw new Error(typeof record.detail === 'string' ? record.detail : 'Не удалось распознать');
  }
  return typeof record.text === 'string' ? record.text.trim() : '';
}

/** Voice input: records until the speaker pauses, then hands the recognised text on. */
export function DictationButton({
  onText,
  title = 'Надиктовать',
  label,
  disabled = false,
  onStart,
  onBusyChange,
}: DictationButtonProps) {
  const { t } = useI18n();
  const [phase, setPhase] = useState<Phase>('idle');
  const [listen, setListen] = useState<ListenState>({ elapsed: 0, silence: 0, heardSpeech: false });
  const [message, setMessage] = useState<string | null>(null);
  const session = useRef<Session | null>(null);
  const mounted = useRef(true);
  const callbacks = useRef({ onText, onStart, onBusyChange });
  callbacks.current = { onText, onStart, onBusyChange };

  const busy = phase !== 'idle';
  useEffect(() => {
    callbacks.current.onBusyChange?.(busy);
  }, [busy]);

  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
      const current = session.current;
      if (current) {
        current.cancelled = true;
        release(current);
      }
    };
  }, []);

  function release(current: Session) {
    clearInterval(current.timer);
    if (current.recorder.state !== 'inactive') current.recorder.stop();
    current.stream.getTracks().forEach((track) => track.stop());
    void current.audio.close().catch(() => undefined);
    session.current = null;
  }

  async function start() {
    setMessage(null);
    if (
      typeof MediaRecorder === 'undefined' ||
      typeof AudioContext === 'undefined' ||
      !navigator.mediaDevices?.getUserMedia
    ) {
      setMessage('Запись звука в этом окне недоступна');
      return;
    }
    setPhase('starting');
    let stream: MediaStream;
    try {
      stream = await navigator.mediaDevices.getUserMedia({ audio: true });
    } catch {
      if (mounted.current) {
        setPhase('idle');
        setMessage('Не дали доступ к микрофону');
      }
      return;
    }
    if (!mounted.current) {
      stream.getTracks().forEach((track) => track.stop());
      return;
    }

    // Building the recorder or the level meter can still fail (no encoder for any container):
    // the microphone is then let go at once instead of staying open behind a spinning button.
    let audio: AudioContext | null = null;
    let timer: ReturnType<typeof setInterval> | undefined;
    try {
      const mimeType = pickMimeType((type) => MediaRecorder.isTypeSupported(type));
      const recorder = mimeType
        ? new MediaRecorder(stream, { mimeType })
        : new MediaRecorder(stream);
      const chunks: Blob[] = [];
      recorder.ondataavailable = (event) => {
        if (event.data.size > 0) chunks.push(event.data);
      };

      const context = new AudioContext();
      audio = context;
      const analyser = context.createAnalyser();
      analyser.fftSize = FRAME_SIZE;
      context.createMediaStreamSource(stream).connect(analyser);
      const frame = new Float32Array(FRAME_SIZE);

      const startedAt = Date.now();
      let lastSpeech: number | null = null;
      const meter = setInterval(() => {
        analyser.getFloatTimeDomainData(frame);
        const now = Date.now();
        if (rootMeanSquare(frame) > SPEECH_RMS) lastSpeech = now;
        const state: ListenState = {
          elapsed: now - startedAt,
          silence: now - (lastSpeech ?? startedAt),
          heardSpeech: lastSpeech !== null,
        };
        setListen(state);
        if (shouldStop(state)) finish();
      }, SAMPLE_EVERY_MS);
      timer = meter;

      const current: Session = { stream, recorder, audio: context, timer: meter, cancelled: false };
      recorder.onstop = () => {
        if (current.cancelled) return;
        const type = recorder.mimeType || mimeType || 'audio/webm';
        void recognise(new Blob(chunks, { type }), dictationFileName(type));
      };
      recorder.start();
      session.current = current;
    } catch {
      clearInterval(timer);
      void audio?.close().catch(() => undefined);
      stream.getTracks().forEach((track) => track.stop());
      setPhase('idle');
      setMessage('Запись звука в этом окне недоступна');
      return;
    }
    setListen({ elapsed: 0, silence: 0, heardSpeech: false });
    setPhase('recording');
    callbacks.current.onStart?.();
  }

  function finish() {
    const current = session.current;
    if (!current) return;
    setPhase('working');
    release(current);
  }

  async function recognise(audio: Blob, fileName: string) {
    try {
      const text = await transcribe(audio, fileName);
      if (!mounted.current) return;
      if (text === '') setMessage('Речь не распозналась — попробуйте ещё раз');
      else callbacks.current.onText(text);
    } catch (error) {
      if (mounted.current) {
        setMessage(
          error instanceof Error && error.message ? error.message : 'Не удалось распознать',
        );
      }
    } finally {
      if (mounted.current) setPhase('idle');
    }
  }

  const onClick = () => {
    if (phase === 'idle') void start();
    else if (phase === 'recording') finish();
  };

  const recording = phase === 'recording';
  let status: string | null = null;
  if (phase === 'starting') status = t('Включаю микрофон…');
  else if (phase === 'working') status = t('распознаю…');
  else if (recording) status = recordingStatus(listen, t);

  return (
    <span className="dictation">
      <button
        type="button"
        className={`btn dictation-button${recording ? ' is-recording' : ''}${label ? '' : ' btn-icon'}`}
        title={t(recording ? 'Остановить и распознать' : title)}
        aria-label={t(recording ? 'Остановить и распознать' : title)}
        aria-pressed={recording}
        disabled={disabled || phase === 'starting' || phase === 'working'}
        onClick={onClick}
      >
        <BusyIcon
          busy={phase === 'working' || phase === 'starting'}
          name={recording ? 'check' : 'mic'}
        />
        {label ? <span>{t(recording ? 'Готово' : label)}</span> : null}
      </button>
      {status ? (
        <span className="dictation-status" aria-live="polite">
          {status}
        </span>
      ) : null}
      {message && phase === 'idle' ? (
        <span className="dictation-message" role="alert">
          {t(message)}
        </span>
      ) : null}
    </span>
  );
}
