import { useState } from 'react';
import { useI18n } from '@/i18n/useI18n';

interface Props {
  initial: string;
  busy: boolean;
  onSave: (note: string) => Promise<boolean>;
  onCancel: () => void;
}

/** A private note on one meeting; what was typed stays when saving fails. */
export function NoteEditor({ initial, busy, onSave, onCancel }: Props) {
  const { t } = useI18n();
  const [note, setNote] = useState(initial);
  const save = async () => {
    if (await onSave(note)) onCancel();
  };
  return (
    <div className="note-editor">
      <textarea
        className="input"
        rows={2}
        value={note}
        autoFocus
        placeholder={t('Что помнить об этой встрече')}
        aria-label={t('Что помнить об этой встрече')}
        onChange={(e) => setNote(e.target.value)}
        onKeyDown={(e) => {
          if (e.key === 'Escape') {
            e.preventDefault();
            onCancel();
          } else if (e.key === 'Enter' && (e.metaKey || e.ctrlKey)) {
            e.preventDefault();
            void save();
          }
        }}
      />
      <div className="note-editor-actions">
        <button
          type="button"
          className="btn btn-primary"
          disabled={busy}
          onClick={() => void save()}
        >
          {t('Сохранить')}
        </button>
        <button type="button" className="btn btn-ghost" onClick={onCancel}>
          {t('Отмена')}
        </button>
      </div>
    </div>
  );
}
