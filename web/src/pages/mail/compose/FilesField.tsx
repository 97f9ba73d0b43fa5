import { useRef } from 'react';
import { Icon } from '@/frame/components/Icon';
import { formatBytes } from '@/frame/format/bytes';
import { useI18n } from '@/i18n/useI18n';
import { addFiles, filesSummary, limitProblem } from './fileRules';
import './FilesField.css';

export interface FilesFieldProps {
  files: File[];
  onChange: (files: File[]) => void;
  disabled?: boolean;
}

export function FilesField({ files, onChange, disabled }: FilesFieldProps) {
  const { t } = useI18n();
  const picker = useRef<HTMLInputElement>(null);
  const problem = limitProblem(files);
  return (
    <div className="files-field">
      <div className="files-row">
        <button
          type="button"
          className="btn btn-ghost files-attach"
          disabled={disabled}
          onClick={() => picker.current?.click()}
        >
          <Icon name="clip" size={14} />
          {t('Прикрепить файл')}
        </button>
        {files.length > 0 ? (
          <span className={`files-summary${problem ? ' is-over' : ''}`}>{filesSummary(files)}</span>
        ) : null}
        <input
          ref={picker}
          type="file"
          multiple
          hidden
          data-testid="attach-input"
          onChange={(event) => {
            const chosen = Array.from(event.target.files ?? []);
            event.target.value = '';
            if (chosen.length > 0) onChange(addFiles(files, chosen));
          }}
        />
      </div>
      {files.length > 0 ? (
        <ul className="files-list">
          {files.map((file, index) => (
            <li key={`${file.name}:${file.size}:${index}`} className="files-item">
              <span className="files-name" title={file.name}>
                {file.name}
              </span>
              <span className="files-size">{formatBytes(file.size)}</span>
              <button
                type="button"
                className="files-remove"
                title={t('Убрать')}
                aria-label={`${t('Убрать')} ${file.name}`}
                disabled={disabled}
                onClick={() => onChange(files.filter((other) => other !== file))}
              >
                <Icon name="close" size={12} />
              </button>
            </li>
          ))}
        </ul>
      ) : null}
    </div>
  );
}
