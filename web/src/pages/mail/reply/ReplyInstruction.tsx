import { DictationButton } from '@/frame/components/DictationButton';
import { Icon } from '@/frame/components/Icon';
import { useI18n } from '@/i18n/useI18n';
import type { DraftContent } from '../drafts/draftTypes';

/** The folded instruction for the assistant: typed or dictated, sent with Cmd/Ctrl+Enter. */
export function ReplyInstruction({
  content,
  update,
  busy,
  disabled,
  onPrepare,
}: {
  content: DraftContent;
  update: (patch: Partial<DraftContent>) => void;
  busy: boolean;
  disabled: boolean;
  onPrepare: () => void;
}) {
  const { t } = useI18n();
  const instruction = content.instruction ?? '';
  return (
    <details
      className="reply-instruction"
      open={!!content.instructionOpen}
      onToggle={(event) => {
        const isOpen = (event.currentTarget as HTMLDetailsElement).open;
        if (isOpen !== !!content.instructionOpen) update({ instructionOpen: isOpen });
      }}
    >
      <summary>
        {t('Инструкция для ИИ')}
        {instruction.trim() ? t(' · добавлена') : ''}
      </summary>
      <textarea
        className="input reply-instruction-text"
        value={instruction}
        disabled={disabled}
        placeholder={t('Что ответить: согласиться и назначить среду, вежливо отказать…')}
        onChange={(event) => update({ instruction: event.target.value })}
        onKeyDown={(event) => {
          if (event.key === 'Enter' && (event.metaKey || event.ctrlKey)) {
            event.preventDefault();
            onPrepare();
          }
        }}
      />
      <div className="reply-instruction-actions">
        <DictationButton
          disabled={busy}
          onText={(text) =>
            update({ instruction: instruction.trim() ? `${instruction}\n${text}` : text })
          }
        />
        <button type="button" className="btn btn-secondary" disabled={busy} onClick={onPrepare}>
          <Icon name="spark" size={14} />
          {content.body.trim() ? t('Обновить ответ') : t('Сформулировать')}
        </button>
      </div>
    </details>
  );
}
