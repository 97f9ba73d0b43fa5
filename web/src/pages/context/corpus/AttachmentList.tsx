import { attachmentFilePath, type CorpusAttachment } from '@/api/resources/corpus';
import { Icon } from '@/frame/components/Icon';
import { formatBytes } from '@/frame/format/bytes';
import { useI18n } from '@/i18n/useI18n';
import { downloadFile } from '../download';
import { failureText } from '../failureText';

export interface AttachmentListProps {
  attachments: CorpusAttachment[];
  onError: (text: string) => void;
}

const STATUS: Record<string, string> = {
  ok: 'прочитано',
  pending: 'не прочитано',
  empty: 'без текста',
  unsupported: 'формат не читается',
  error: 'ошибка чтения',
};

/** The thread's files with their reading state; each can be downloaded from its letter. */
export function AttachmentList({ attachments, onError }: AttachmentListProps) {
  const { t } = useI18n();
  if (attachments.length === 0) return null;
  return (
    <ul className="ctx-attachments" aria-label={t('Вложения')}>
      {attachments.map((file, index) => {
        const path =
          file.email_id !== null && file.position !== null
            ? attachmentFilePath(file.email_id, file.position)
            : null;
        return (
          <li key={`${file.email_id}-${file.position}-${index}`}>
            <Icon name="clip" />
            <span className="ctx-attachment-name">{file.filename}</span>
            <span className="ctx-note">
              {file.size !== null ? formatBytes(file.size) : ''}
              {file.status && STATUS[file.status] ? ` · ${t(STATUS[file.status])}` : ''}
            </span>
            {path ? (
              <button
                type="button"
                className="btn btn-ghost btn-icon"
                title={t('Скачать')}
                aria-label={`${t('Скачать')} ${file.filename}`}
                onClick={() =>
                  downloadFile(path, file.filename, t('Не удалось скачать вложение')).catch(
                    (failure: unknown) => onError(failureText(failure)),
                  )
                }
              >
                <Icon name="download" />
              </button>
            ) : null}
          </li>
        );
      })}
    </ul>
  );
}
