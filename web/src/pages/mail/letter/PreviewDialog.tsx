import { useEffect, useRef, useState } from 'react';
import { createPortal } from 'react-dom';
import { Icon } from '@/frame/components/Icon';
import { useI18n } from '@/i18n/useI18n';
import type { PreviewKind } from './attachmentKinds';
import './PreviewDialog.css';

export interface PreviewFile {
  name: string;
  kind: PreviewKind;
  blob: Blob;
}

export function PreviewDialog({ file, onClose }: { file: PreviewFile; onClose: () => void }) {
  const { t } = useI18n();
  const [url] = useState(() => URL.createObjectURL(file.blob));
  const [text, setText] = useState<string | null>(null);
  const close = useRef<HTMLButtonElement>(null);

  useEffect(() => () => URL.revokeObjectURL(url), [url]);
  useEffect(() => {
    if (file.kind !== 'text') return;
    let live = true;
    void file.blob.text().then((value) => live && setText(value));
    return () => {
      live = false;
    };
  }, [file]);
  useEffect(() => {
    close.current?.focus();
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') {
        event.stopPropagation();
        onClose();
      }
    };
    window.addEventListener('keydown', onKey, true);
    return () => window.removeEventListener('keydown', onKey, true);
  }, [onClose]);

  let content;
  if (file.kind === 'image') content = <img className="preview-image" src={url} alt={file.name} />;
  else if (file.kind === 'audio') content = <audio className="preview-audio" src={url} controls />;
  else if (file.kind === 'video') content = <video className="preview-video" src={url} controls />;
  else if (file.kind === 'pdf')
    content = <iframe className="preview-pdf" src={url} title={file.name} />;
  else content = <pre className="preview-text">{text ?? ''}</pre>;

  return createPortal(
    <div
      className="preview-backdrop"
      onMouseDown={(event) => event.target === event.currentTarget && onClose()}
    >
      <div className="preview-dialog" role="dialog" aria-modal="true" aria-label={file.name}>
        <div className="preview-head">
          <span className="preview-name">{file.name}</span>
          <button ref={close} type="button" className="btn btn-secondary" onClick={onClose}>
            <Icon name="close" size={14} />
            {t('Закрыть')}
          </button>
        </div>
        <div className="preview-body">{content}</div>
      </div>
    </div>,
    document.body,
  );
}
