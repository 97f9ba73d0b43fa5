import { useCallback } from 'react';
import { Alert } from '@/frame/components/Alert';
import { Icon } from '@/frame/components/Icon';
import { useI18n } from '@/i18n/useI18n';
import { AddressField } from '../compose/AddressField';
import { DraftStatus } from '../compose/DraftStatus';
import { forwardForm } from '../compose/sendForm';
import { forwardDraftId } from '../drafts/draftIds';
import { snapshotOf } from '../drafts/draftSnapshot';
import { emptyContent, type DraftContent } from '../drafts/draftTypes';
import { useAutosave } from '../drafts/useAutosave';
import { Editor } from '../editor/Editor';
import { forwardLetter } from '../mailApi';
import type { Letter } from '../mailTypes';
import { SendButton } from '../compose/SendButton';
import { useSendFlow } from '../compose/useSendFlow';
import './ForwardPanel.css';

export function ForwardPanel({
  scope,
  letter,
  onClose,
}: {
  scope: string | null;
  letter: Letter;
  onClose: () => void;
}) {
  const { t } = useI18n();
  const blank = useCallback(
    (): DraftContent => ({
      ...emptyContent('forward'),
      emailId: letter.id,
      sourceSubject: letter.subject ?? '',
      withFiles: true,
    }),
    [letter],
  );
  const draft = useAutosave(scope, forwardDraftId(letter.id), blank);
  const { content, update } = draft;
  const { sending, error, sent, send: sendLetter } = useSendFlow<{ to: string[] }>(draft);
  const attachments = letter.attachment_meta?.length ?? 0;
  const canSend = draft.ready && !sending && content.to.length > 0 && draft.missing.length === 0;

  // A forward goes at once: its recipients and note are in plain sight in the panel.
  const send = () =>
    void sendLetter({
      snapshot: snapshotOf(content, []),
      deliver: () =>
        forwardLetter(
          letter.id,
          forwardForm({
            to: content.to,
            note: content.body,
            noteHtml: content.bodyHtml,
            withAttachments: attachments > 0 && content.withFiles !== false,
          }),
        ),
      describe: () => ({ to: content.to }),
    });

  if (sent)
    return (
      <section className="forward-panel">
        <Alert kind="success">
          {t('Письмо переслано:')} {sent.details.to.join(', ')}
          {sent.warning ? <div>{sent.warning}</div> : null}
          {sent.clearError ? <div>{t(sent.clearError)}</div> : null}
        </Alert>
        <button type="button" className="btn btn-secondary forward-close-done" onClick={onClose}>
          {t('Закрыть')}
        </button>
      </section>
    );

  return (
    <section className="forward-panel" aria-label={t('Переслать письмо')}>
      <header className="forward-head">
        <h2>{t('Переслать письмо')}</h2>
        <button
          type="button"
          className="btn btn-ghost btn-icon"
          title={t('Закрыть')}
          aria-label={t('Закрыть')}
          onClick={onClose}
        >
          <Icon name="close" size={15} />
        </button>
      </header>
      <DraftStatus draft={draft} compact />
      <div className="forward-to">
        <AddressField
          label="Кому"
          chips={content.to}
          input={content.toInput}
          autoFocus
          disabled={!draft.ready || sending}
          onChange={(to, toInput) => update({ to, toInput })}
        />
      </div>
      <Editor
        body={content.body}
        bodyHtml={content.bodyHtml}
        placeholder="Приписка — если нужно сказать что-то от себя"
        disabled={!draft.ready || sending}
        onChange={(value) => update(value)}
      />
      <div className="forward-actions">
        {attachments > 0 ? (
          <label className="forward-files">
            <input
              type="checkbox"
              checked={content.withFiles !== false}
              disabled={sending}
              onChange={(event) => update({ withFiles: event.target.checked })}
            />
            {t('С вложениями')} · {attachments}
          </label>
        ) : null}
        <SendButton sending={sending} disabled={!canSend} onSend={send}>
          {t('Переслать')}
        </SendButton>
      </div>
      {error ? <Alert kind="error">{error}</Alert> : null}
    </section>
  );
}
