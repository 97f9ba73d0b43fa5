import {
  useLayoutEffect,
  useRef,
  useState,
  type DragEvent,
  type FormEvent,
  type KeyboardEvent,
  type RefObject,
} from 'react';
import { useI18n } from '@/i18n/useI18n';
import { Alert } from '@/frame/components/Alert';
import { DictationButton } from '@/frame/components/DictationButton';
import { Icon } from '@/frame/components/Icon';
import { FileChip } from './FileChips';
import { ACCEPTED_FILES, addFiles } from './files';
import type { Unsent } from './useConversation';

const MAX_HEIGHT = 200;

export interface ComposerProps {
  placeholder: string;
  /** No session is open or an answer streams: nothing can be sent. */
  blocked: boolean;
  answering: boolean;
  compact: boolean;
  onSend: (text: string, files: File[]) => Promise<Unsent | null>;
  inputRef: RefObject<HTMLTextAreaElement | null>;
}

/** The message box: growing text, files by the clip or by dropping, dictation and send. */
export function Composer({
  placeholder,
  blocked,
  answering,
  compact,
  onSend,
  inputRef,
}: ComposerProps) {
  const { t } = useI18n();
  const [text, setText] = useState('');
  const [files, setFiles] = useState<File[]>([]);
  const [fileError, setFileError] = useState<string | null>(null);
  const [dragging, setDragging] = useState(false);
  const drags = useRef(0);
  const picker = useRef<HTMLInputElement>(null);

  useLayoutEffect(() => {
    const box = inputRef.current;
    if (!box) return;
    box.style.height = 'auto';
    box.style.height = `${Math.min(box.scrollHeight, MAX_HEIGHT)}px`;
    box.style.overflowY = box.scrollHeight > MAX_HEIGHT ? 'auto' : 'hidden';
  }, [text, inputRef]);

  const take = (incoming: File[]) => {
    const added = addFiles(files, incoming);
    setFiles(added.files);
    setFileError(added.error);
  };

  const submit = async (typed: string) => {
    if (blocked || (typed.trim() === '' && files.length === 0)) return;
    const sending = files;
    setText('');
    setFiles([]);
    setFileError(null);
    const unsent = await onSend(typed, sending);
    // Nothing of the answer came: the message goes back into an untouched box to try again.
    if (unsent) {
      setText((current) => (current === '' ? unsent.text : current));
      setFiles((current) => (current.length === 0 ? unsent.files : current));
    }
  };

  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key === 'Enter' && !event.shiftKey && !event.nativeEvent.isComposing) {
      event.preventDefault();
      void submit(text);
    }
  };

  const onDrag = (event: DragEvent, step: 1 | -1) => {
    if (!event.dataTransfer.types.includes('Files')) return;
    event.preventDefault();
    drags.current = Math.max(0, drags.current + step);
    setDragging(drags.current > 0);
  };

  const onDrop = (event: DragEvent) => {
    if (!event.dataTransfer.types.includes('Files')) return;
    event.preventDefault();
    drags.current = 0;
    setDragging(false);
    take([...event.dataTransfer.files]);
  };

  return (
    <form
      className={`composer${compact ? ' is-compact' : ''}`}
      onSubmit={(event: FormEvent) => {
        event.preventDefault();
        void submit(text);
      }}
    >
      <div
        className={`composer-box${dragging ? ' is-dragging' : ''}`}
        onDragEnter={(event) => onDrag(event, 1)}
        onDragLeave={(event) => onDrag(event, -1)}
        onDragOver={(event) => {
          if (event.dataTransfer.types.includes('Files')) event.preventDefault();
        }}
        onDrop={onDrop}
      >
        {files.length > 0 ? (
          <div className="composer-files">
            {files.map((file, index) => (
              <FileChip
                key={`${file.name}|${file.size}`}
                name={file.name}
                type={file.type}
                size={file.size}
                file={file}
                onRemove={() => {
                  setFiles((current) => current.filter((_, i) => i !== index));
                  setFileError(null);
                }}
              />
            ))}
          </div>
        ) : null}
        <textarea
          ref={inputRef}
          className="composer-input"
          rows={1}
          value={text}
          placeholder={t(placeholder)}
          aria-label={t(placeholder)}
          onChange={(event) => setText(event.target.value)}
          onKeyDown={onKeyDown}
        />
        <div className="composer-tools">
          <button
            type="button"
            className="btn btn-ghost btn-icon"
            title={t('Приложить файлы или перетащить их сюда')}
            aria-label={t('Приложить файлы или перетащить их сюда')}
            onClick={() => picker.current?.click()}
          >
            <Icon name="clip" size={16} />
          </button>
          <input
            ref={picker}
            type="file"
            multiple
            accept={ACCEPTED_FILES}
            hidden
            data-testid="chat-file-input"
            onChange={(event) => {
              take([...(event.target.files ?? [])]);
              event.target.value = '';
            }}
          />
          <DictationButton
            title={t('Надиктовать сообщение')}
            disabled={blocked}
            onText={(dictated) => void submit(`${text} ${dictated}`)}
          />
          <span className="composer-spacer" />
          <button
            type="submit"
            className="btn btn-primary btn-icon composer-send"
            title={t('Отправить')}
            aria-label={t('Отправить')}
            disabled={blocked || (text.trim() === '' && files.length === 0)}
          >
            <Icon
              name={answering ? 'loader' : 'send'}
              size={16}
              className={answering ? 'spin' : undefined}
            />
          </button>
        </div>
      </div>
      {fileError ? <Alert className="composer-error">{fileError}</Alert> : null}
      <div className="composer-hint">{t('Enter — отправить, Shift + Enter — новая строка')}</div>
    </form>
  );
}
