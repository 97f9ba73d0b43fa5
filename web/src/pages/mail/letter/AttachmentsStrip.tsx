import { useState } from 'react';
import { Icon } from '@/frame/components/Icon';
import { BusyIcon } from '@/frame/components/Spinner';
import { formatBytes } from '@/frame/format/bytes';
import { useI18n } from '@/i18n/useI18n';
import { openAttachment } from '@/native/attachments';
import { isDesktopShell } from '@/env/setting';
import { attachmentPath, fetchFile } from '../mailApi';
import type { AttachmentMeta } from '../mailTypes';
import { downloadName, previewKind } from './attachmentKinds';
import { PreviewDialog, type PreviewFile } from './PreviewDialog';
import { saveFile } from './saveFile';
import { useAttachmentStates } from './useAttachmentStates';
import './AttachmentsStrip.css';
import { errorMessage } from '@/lib/errorMessage';
import { Alert } from '@/frame/components/Alert';

const STATE_TEXT: Record<string, string> = {
  ok: 'прочитано',
  empty: 'текста нет',
  unsupported: 'ИИ не читает файл',
  error: 'ошибка чтения',
};

export interface AttachmentsStripProps {
  emailId: string;
  attachments: AttachmentMeta[] | null | undefined;
}

export function AttachmentsStrip({ emailId, attachments }: AttachmentsStripProps) {
  const { t } = useI18n();
  const list = attachments ?? [];
  const states = useAttachmentStates(emailId, list.length > 0);
  const [busy, setBusy] = useState<number | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [preview, setPreview] = useState<PreviewFile | null>(null);
  if (list.length === 0) return null;

  const desktop = isDesktopShell();
  const nameOf = (meta: AttachmentMeta, position: number) =>
    meta.filename?.trim() || `${t('вложение')} ${position + 1}`;

  const run = async (position: number, task: () => Promise<void>) => {
    setBusy(position);
    setError(null);
    try {
      await task();
    } catch (failure) {
      setError(errorMessage(failure));
    } finally {
      setBusy(null);
    }
  };

  const open = (meta: AttachmentMeta, position: number) =>
    run(position, async () => {
      if (desktop) {
        // The attachment's own name as the server gave it: the shell makes a safe file name of
        // it by its own rules, and falls back to its own name when there is none.
        await openAttachment(emailId, position, meta.filename ?? '');
        return;
      }
      const name = nameOf(meta, position);
      const blob = await fetchFile(attachmentPath(emailId, position));
      const kind = previewKind(blob.type, meta.content_type, name);
      if (kind) setPreview({ name, kind, blob });
      else await saveFile(blob, downloadName(name, position));
    });

  const download = (meta: AttachmentMeta, position: number) =>
    run(position, async () => {
      const blob = await fetchFile(attachmentPath(emailId, position));
      await saveFile(blob, downloadName(nameOf(meta, position), position));
    });

  const okCount = states.states.filter((state) => state.status === 'ok').length;
  const anyRead = states.states.some((state) => state.status !== 'pending');

  return (
    <div className="attachments">
      <ul className="attachments-list">
        {list.map((meta, index) => {
          const position = meta.position ?? index;
          const state = states.states.find((item) => item.position === position);
          const stateText = state && STATE_TEXT[state.status];
          return (
            <li key={position} className="attachment">
              <Icon name="clip" size={15} className="attachment-icon" />
              <div className="attachment-info">
                <span className="attachment-name" title={nameOf(meta, position)}>
                  {nameOf(meta, position)}
                </span>
                <span className="attachment-meta">
                  {formatBytes(meta.size)}
                  {stateText ? (
                    <span className={`attachment-state is-${state.status}`}> · {t(stateText)}</span>
                  ) : null}
                </span>
              </div>
              <button
                type="button"
                className="btn btn-ghost btn-icon attachment-action"
                title={desktop ? t('Открыть файл') : t('Посмотреть файл')}
                aria-label={desktop ? t('Открыть файл') : t('Посмотреть файл')}
                disabled={busy !== null}
                onClick={() => void open(meta, position)}
              >
                <BusyIcon busy={busy === position} name={'search'} size={15} />
              </button>
              <button
                type="button"
                className="btn btn-ghost btn-icon attachment-action"
                title={t('Скачать файл')}
                aria-label={t('Скачать файл')}
                disabled={busy !== null}
                onClick={() => void download(meta, position)}
              >
                <Icon name="download" size={15} />
              </button>
            </li>
          );
        })}
      </ul>
      <div className="attachments-foot">
        <button
          type="button"
          className="btn btn-ghost attachments-read"
          disabled={states.reading}
          onClick={states.read}
        >
          <BusyIcon busy={states.reading} name={'spark'} size={14} />
          {anyRead
            ? `${t('Перечитать')} (${okCount} ${t('из')} ${list.length} ${t('читаются')})`
            : t('Прочитать вложения')}
        </button>
        {error || states.error ? (
          <Alert className="attachments-error">{error ?? states.error}</Alert>
        ) : null}
      </div>
      {preview ? <PreviewDialog file={preview} onClose={() => setPreview(null)} /> : null}
    </div>
  );
}
