import { useState } from 'react';
import { useI18n } from '@/i18n/useI18n';
import { AddressField } from '../compose/AddressField';
import type { DraftContent } from '../drafts/draftTypes';
import type { Letter } from '../mailTypes';
import { defaultRecipients, offersReplyAll, type Recipients } from './replyRules';

const WIDE_PX = 860;

export interface ReplyRecipientsProps {
  letter: Letter;
  content: DraftContent;
  recipients: Recipients;
  disabled: boolean;
  update: (patch: Partial<DraftContent>) => void;
}

export function ReplyRecipients({
  letter,
  content,
  recipients,
  disabled,
  update,
}: ReplyRecipientsProps) {
  const { t } = useI18n();
  const [open] = useState(() => window.innerWidth > WIDE_PX);
  const all = offersReplyAll(letter);
  const summary =
    `${t('Кому')} · ${recipients.to.length}` +
    (recipients.cc.length > 0 ? ` · ${t('Копия')} · ${recipients.cc.length}` : '');
  return (
    <details className="reply-recipients" open={open}>
      <summary>
        <span>{summary}</span>
        <span className="reply-recipients-first">
          {recipients.to[0] ?? t('Адресат пока не выбран')}
        </span>
      </summary>
      <div className="reply-recipients-body">
        {all && !content.customRecipients ? (
          <div className="reply-choice" role="radiogroup">
            <label>
              <input
                type="radio"
                checked={!!content.toAll}
                disabled={disabled}
                onChange={() => update(defaultRecipients(letter, true))}
              />
              {t('Ответить всем')}
            </label>
            <label>
              <input
                type="radio"
                checked={!content.toAll}
                disabled={disabled}
                onChange={() => update(defaultRecipients(letter, false))}
              />
              {t('Ответить одному')}
            </label>
          </div>
        ) : null}
        {content.customRecipients ? (
          <>
            <AddressField
              label="Кому"
              chips={content.to}
              input={content.toInput}
              disabled={disabled}
              onChange={(to, toInput) => update({ to, toInput })}
            />
            <AddressField
              label="Копия"
              chips={content.cc}
              input={content.ccInput}
              disabled={disabled}
              onChange={(cc, ccInput) => update({ cc, ccInput })}
            />
          </>
        ) : (
          <div className="reply-recipients-list">
            {recipients.to.join(', ')}
            {recipients.cc.length > 0 ? ` · ${t('Копия')}: ${recipients.cc.join(', ')}` : ''}
          </div>
        )}
        <button
          type="button"
          className="btn btn-ghost reply-custom"
          disabled={disabled}
          onClick={() =>
            content.customRecipients
              ? update({
                  ...defaultRecipients(letter, !!content.toAll),
                  customRecipients: false,
                  toInput: '',
                  ccInput: '',
                })
              : update({ customRecipients: true, to: recipients.to, cc: recipients.cc })
          }
        >
          {content.customRecipients
            ? t('Скрыть адресатов')
            : all
              ? t('Свои адресаты')
              : t('Добавить адресата')}
        </button>
      </div>
    </details>
  );
}
