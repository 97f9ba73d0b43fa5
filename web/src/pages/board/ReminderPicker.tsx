import { useState } from 'react';
import { useI18n } from '@/i18n/useI18n';
import { Icon } from '@/frame/components/Icon';

export const PRESETS = ['через час', 'сегодня вечером', 'завтра утром', 'в понедельник'] as const;

interface Props {
  hasReminder: boolean;
  busy: boolean;
  onPick: (words: string) => void;
  onClear: () => void;
  onClose: () => void;
}

/** The reminder choices: the presets, removing the current one, or the user's own words. */
export function ReminderPicker({ hasReminder, busy, onPick, onClear, onClose }: Props) {
  const { t } = useI18n();
  const [words, setWords] = useState('');
  return (
    <div className="reminder-picker" role="group" aria-label={t('Напомнить')}>
      <div className="reminder-picker-presets">
        {PRESETS.map((preset) => (
          // The server reads the words, so a preset is sent as Russian whatever the language.
          <button
            key={preset}
            type="button"
            className="btn btn-secondary"
            disabled={busy}
            onClick={() => onPick(preset)}
          >
            {t(preset)}
          </button>
        ))}
        {hasReminder ? (
          <button type="button" className="btn btn-ghost" disabled={busy} onClick={onClear}>
            {t('Снять напоминание')}
          </button>
        ) : null}
      </div>
      <div className="reminder-picker-own">
        <input
          className="input"
          value={words}
          placeholder={t('или своими словами')}
          aria-label={t('или своими словами')}
          autoFocus
          disabled={busy}
          onChange={(e) => setWords(e.target.value)}
          onKeyDown={(e) => {
            if (e.key === 'Enter' && words.trim()) {
              e.preventDefault();
              onPick(words.trim());
            } else if (e.key === 'Escape') {
              e.stopPropagation();
              onClose();
            }
          }}
        />
        <button
          type="button"
          className="btn btn-ghost btn-icon"
          title={t('Отмена')}
          aria-label={t('Отмена')}
          onClick={onClose}
        >
          <Icon name="back" />
        </button>
      </div>
    </div>
  );
}
