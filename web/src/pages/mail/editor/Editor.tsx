import { useEffect, useRef, type ClipboardEvent } from 'react';
import { useI18n } from '@/i18n/useI18n';
import { cleanEditorHtml, plainTextToHtml } from './cleanHtml';
import { nodeToPlainText } from './plainText';
import './Editor.css';

export interface EditorValue {
  body: string;
  bodyHtml: string | null;
}

export interface EditorProps {
  body: string;
  bodyHtml: string | null;
  onChange: (value: EditorValue) => void;
  placeholder: string;
  disabled?: boolean;
  autoFocus?: boolean;
  label?: string;
}

const TOOLS: [command: string, label: string, mark: string][] = [
  ['bold', 'Жирный', 'B'],
  ['italic', 'Курсив', 'I'],
  ['underline', 'Подчёркнутый', 'U'],
  ['insertUnorderedList', 'Маркированный список', '•'],
  ['insertOrderedList', 'Нумерованный список', '1.'],
];

/** Stored HTML is cleaned before it reaches the live document; plain text gets one block per line. */
function htmlFor(body: string, bodyHtml: string | null): string {
  return bodyHtml ? cleanEditorHtml(bodyHtml) : plainTextToHtml(body);
}

export function Editor({
  body,
  bodyHtml,
  onChange,
  placeholder,
  disabled,
  autoFocus,
  label,
}: EditorProps) {
  const { t } = useI18n();
  const area = useRef<HTMLDivElement>(null);
  // What the editor itself last reported; anything else arriving in the props was set from
  // outside (a restored draft, a prepared reply, corrections) and replaces the content.
  const emitted = useRef<EditorValue | null>(null);

  useEffect(() => {
    const element = area.current;
    if (!element) return;
    const mine = emitted.current;
    if (mine && mine.body === body && mine.bodyHtml === bodyHtml) return;
    element.innerHTML = body || bodyHtml ? htmlFor(body, bodyHtml) : '';
    emitted.current = { body, bodyHtml };
  }, [body, bodyHtml]);

  useEffect(() => {
    if (autoFocus) area.current?.focus();
  }, [autoFocus]);

  const report = () => {
    const element = area.current;
    if (!element) return;
    const text = nodeToPlainText(element);
    const value = { body: text, bodyHtml: text === '' ? null : cleanEditorHtml(element.innerHTML) };
    emitted.current = value;
    onChange(value);
  };

  const apply = (command: string) => {
    area.current?.focus();
    document.execCommand(command);
    report();
  };

  const onPaste = (event: ClipboardEvent<HTMLDivElement>) => {
    event.preventDefault();
    document.execCommand('insertText', false, event.clipboardData.getData('text/plain'));
  };

  const empty = body.trim() === '';
  return (
    <div className={`editor${disabled ? ' is-disabled' : ''}`}>
      <div className="editor-tools" role="toolbar" aria-label={t('Форматирование письма')}>
        {TOOLS.map(([command, name, mark]) => (
          <button
            key={command}
            type="button"
            className={`editor-tool editor-tool-${command}`}
            title={t(name)}
            aria-label={t(name)}
            disabled={disabled}
            onMouseDown={(event) => event.preventDefault()}
            onClick={() => apply(command)}
          >
            {mark}
          </button>
        ))}
      </div>
      <div
        ref={area}
        className={`editor-area${empty ? ' is-empty' : ''}`}
        contentEditable={!disabled}
        suppressContentEditableWarning
        role="textbox"
        aria-multiline="true"
        aria-label={t(label ?? placeholder)}
        data-placeholder={t(placeholder)}
        onInput={report}
        onPaste={onPaste}
      />
    </div>
  );
}
