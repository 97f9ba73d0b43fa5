import { useCallback, useEffect, useRef, type KeyboardEvent } from 'react';
import { createRoot } from 'react-dom/client';
import { useI18n } from '@/i18n/useI18n';
import { Icon } from './Icon';
import './useConfirm.css';

export type ConfirmAnswer = 'yes' | 'no' | 'alt';

export interface ConfirmOptions {
  title: string;
  text?: string;
  confirmLabel?: string;
  cancelLabel?: string;
  altLabel?: string;
  danger?: boolean;
}

interface DialogProps extends ConfirmOptions {
  id: string;
  onAnswer: (answer: ConfirmAnswer) => void;
}

function ConfirmDialog({
  title,
  text,
  confirmLabel = 'Продолжить',
  cancelLabel = 'Отмена',
  altLabel,
  danger = false,
  id,
  onAnswer,
}: DialogProps) {
  const { t } = useI18n();
  const dialog = useRef<HTMLDivElement>(null);
  const confirm = useRef<HTMLButtonElement>(null);

  useEffect(() => {
    confirm.current?.focus();
  }, []);

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.key === 'Escape') {
      event.preventDefault();
      event.stopPropagation();
      onAnswer('no');
      return;
    }
    if (event.key !== 'Tab') return;
    // Keep focus among the dialog's own buttons while it is open.
    const buttons = Array.from(dialog.current?.querySelectorAll('button') ?? []);
    if (buttons.length === 0) return;
    const index = buttons.indexOf(document.activeElement as HTMLButtonElement);
    const step = event.shiftKey ? -1 : 1;
    const next = index === -1 ? 0 : (index + step + buttons.length) % buttons.length;
    event.preventDefault();
    buttons[next].focus();
  };

  return (
    <div
      className="confirm-backdrop"
      onMouseDown={(event) => {
        if (event.target === event.currentTarget) onAnswer('no');
      }}
      onKeyDown={onKeyDown}
    >
      <div
        ref={dialog}
        className="confirm-dialog"
        role="dialog"
        aria-modal="true"
        // A press on the dialog's text keeps focus inside, so Escape and Tab still work.
        tabIndex={-1}
        aria-labelledby={`${id}-title`}
        aria-describedby={text ? `${id}-text` : undefined}
      >
        <div className="confirm-head">
          {danger ? (
            <span className="confirm-danger-icon">
              <Icon name="alert" size={18} />
            </span>
          ) : null}
          <h2 id={`${id}-title`} className="confirm-title">
            {t(title)}
          </h2>
        </div>
        {text ? (
          <p id={`${id}-text`} className="confirm-text">
            {t(text)}
          </p>
        ) : null}
        <div className="confirm-actions">
          <button type="button" className="btn btn-ghost" onClick={() => onAnswer('no')}>
            {t(cancelLabel)}
          </button>
          {altLabel ? (
            <button type="button" className="btn btn-secondary" onClick={() => onAnswer('alt')}>
              {t(altLabel)}
            </button>
          ) : null}
          <button
            ref={confirm}
            type="button"
            className={danger ? 'btn btn-danger' : 'btn btn-primary'}
            onClick={() => onAnswer('yes')}
          >
            {t(confirmLabel)}
          </button>
        </div>
      </div>
    </div>
  );
}

let opened = 0;

interface OpenDialog {
  answer: Promise<ConfirmAnswer>;
  /** Closes the dialog as if cancelled. */
  dismiss: () => void;
}

/** Opens a modal question in its own root above the page. */
export function openConfirm(options: ConfirmOptions): OpenDialog {
  const previous = document.activeElement instanceof HTMLElement ? document.activeElement : null;
  const host = document.createElement('div');
  host.className = 'confirm-host';
  document.body.appendChild(host);
  const root = createRoot(host);
  let settled = false;
  let resolve: (answer: ConfirmAnswer) => void = () => {};
  const answer = new Promise<ConfirmAnswer>((done) => {
    resolve = done;
  });
  const onAnswer = (value: ConfirmAnswer) => {
    if (settled) return;
    settled = true;
    // Unmount after the click that answered has finished dispatching.
    queueMicrotask(() => {
      root.unmount();
      host.remove();
      if (previous?.isConnected) previous.focus();
    });
    resolve(value);
  };
  opened += 1;
  root.render(<ConfirmDialog {...options} id={`confirm-${opened}`} onAnswer={onAnswer} />);
  return { answer, dismiss: () => onAnswer('no') };
}

/**
 * Returns a function that asks a question in a modal dialog and resolves to "yes", "no" or
 * "alt". A dialog still open when the asking component unmounts closes as "no".
 */
export function useConfirm(): (options: ConfirmOptions) => Promise<ConfirmAnswer> {
  const open = useRef(new Set<OpenDialog>());
  useEffect(() => {
    const dialogs = open.current;
    return () => dialogs.forEach((dialog) => dialog.dismiss());
  }, []);
  return useCallback((options: ConfirmOptions) => {
    const dialog = openConfirm(options);
    open.current.add(dialog);
    void dialog.answer.then(() => open.current.delete(dialog));
    return dialog.answer;
  }, []);
}
