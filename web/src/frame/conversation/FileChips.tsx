import { useCallback } from 'react';
import { useI18n } from '@/i18n/useI18n';
import { formatBytes } from '@/frame/format/bytes';
import { Icon } from '@/frame/components/Icon';
import { fileBadge } from './files';

// The object URL lives exactly as long as the image element shows it.
function Preview({ file }: { file: File }) {
  const attach = useCallback(
    (img: HTMLImageElement | null) => {
      if (!img) return;
      const url = URL.createObjectURL(file);
      img.src = url;
      return () => URL.revokeObjectURL(url);
    },
    [file],
  );
  return <img ref={attach} className="file-chip-preview" alt="" />;
}

/** One attached file: an image preview or a badge, its name and size. */
export function FileChip({
  name,
  type,
  size,
  file,
  onRemove,
}: {
  name: string;
  type: string;
  size: number;
  file?: File;
  onRemove?: () => void;
}) {
  const { t } = useI18n();
  const image = type.startsWith('image/');
  return (
    <span className="file-chip">
      {file && image ? (
        <Preview file={file} />
      ) : (
        <span className="file-chip-badge">{fileBadge({ name, type })}</span>
      )}
      <span className="file-chip-text">
        <span className="file-chip-name" title={name}>
          {name}
        </span>
        <span className="file-chip-size">{formatBytes(size)}</span>
      </span>
      {onRemove ? (
        <button
          type="button"
          className="file-chip-remove"
          title={`${t('Убрать файл')} ${name}`}
          aria-label={`${t('Убрать файл')} ${name}`}
          onClick={onRemove}
        >
          <Icon name="close" size={12} />
        </button>
      ) : null}
    </span>
  );
}
