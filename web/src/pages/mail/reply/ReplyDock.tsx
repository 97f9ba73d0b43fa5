import { useCallback, useState } from 'react';
import { Alert } from '@/frame/components/Alert';
import { Icon } from '@/frame/components/Icon';
import { useI18n } from '@/i18n/useI18n';
import { DraftStatus } from '../compose/DraftStatus';
import { FilesField } from '../compose/FilesField';
import { limitProblem } from '../compose/fileRules';
import { replyForm } from '../compose/sendForm';
import { useSendFlow } from '../compose/useSendFlow';
import { replyDraftId } from '../drafts/draftIds';
import { snapshotOf } from '../drafts/draftSnapshot';
import { emptyContent, type DraftContent } from '../drafts/draftTypes';
import { useAutosave } from '../drafts/useAutosave';
import { Editor } from '../editor/Editor';
import { sendReply } from '../mailApi';
import { fireMailFlags } from '../mailEvents';
import type { Letter } from '../mailTypes';
import { Proofread } from './Proofread';
import { ReplyActions } from './ReplyActions';
import { ReplyClosed } from './ReplyClosed';
import { ReplyInstruction } from './ReplyInstruction';
import { ReplyPreparation } from './ReplyPreparation';
import { ReplyRecipients } from './ReplyRecipients';
import { ReplySent, type SentReply } from './ReplySent';
import {
  defaultRecipients,
  offersReplyAll,
  replyRecipients,
  type PrepareTrigger,
} from './replyRules';
import { Triage } from './Triage';
import { useProofread } from './useProofread';
import { useReplyAssistant } from './useReplyAssistant';
import { useReplyKeys, type ReplyStart } from './useReplyKeys';
import './ReplyDock.css';

/** The reply under a letter: folded to its start buttons, or open with the whole composer. */
export function ReplyDock({
  scope,
  letter,
  startOpen,
}: {
  scope: string | null;
  letter: Letter;
  startOpen: boolean;
}) {
  const { t } = useI18n();
  const blank = useCallback(
    (): DraftContent => ({
      ...emptyContent('reply'),
      emailId: letter.id,
      sourceSubject: letter.subject ?? '',
      ...defaultRecipients(letter, offersReplyAll(letter)),
      remember: true,
      mode: null,
      instruction: '',
      customRecipients: false,
    }),
    [letter],
  );
  const draft = useAutosave(scope, replyDraftId(letter.id), blank);
  const { content, files, update } = draft;
  const [open, setOpen] = useState(startOpen);
  const [expanded, setExpanded] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const assistant = useReplyAssistant(letter, draft, setError);
  const proofreading = useProofread(setError);
  const flow = useSendFlow<SentReply>(draft);
  const busy = assistant.preparing.busy || flow.sending;

  const recipients = content.customRecipients
    ? { to: content.to, cc: content.cc }
    : replyRecipients(letter, !!content.toAll);
  const halfTyped =
    !!content.customRecipients && (content.toInput.trim() !== '' || content.ccInput.trim() !== '');
  const hasWork =
    content.body.trim() !== '' || files.length > 0 || (content.instruction ?? '').trim() !== '';

  const { prepare: ask } = assistant;
  const { clear: clearProof } = proofreading;
  const prepare = useCallback(
    (trigger: PrepareTrigger) => {
      setOpen(true);
      void ask(trigger).then((replaced) => replaced && clearProof());
    },
    [ask, clearProof],
  );

  const start = useCallback(
    (what: ReplyStart) => {
      if (what !== 'manual') return prepare(what);
      setOpen(true);
      if (!content.mode) update({ mode: 'manual' });
    },
    [prepare, update, content.mode],
  );
  const close = useCallback(() => setOpen(false), []);
  useReplyKeys({ open, busy, caseSource: !!letter.is_case_source, onStart: start, onClose: close });

  const canSend =
    draft.ready &&
    !busy &&
    recipients.to.length > 0 &&
    content.body.trim() !== '' &&
    !halfTyped &&
    draft.missing.length === 0 &&
    !limitProblem(files);

  const send = () => {
    setError(null);
    const to = [...recipients.to, ...recipients.cc];
    void flow
      .send({
        snapshot: snapshotOf(content, files),
        confirmation: {
          title: 'Отправить письмо?',
          text:
            `${to.join(', ')}. ${t('Действие необратимо — письмо уйдёт сразу.')}` +
            (files.length > 0 ? ` ${t('Файлов:')} ${files.length}.` : ''),
          confirmLabel: 'Отправить',
        },
        deliver: () =>
          sendReply(
            letter.id,
            replyForm({
              ...recipients,
              body: content.body,
              bodyHtml: content.bodyHtml,
              generated: content.generated,
              remember: content.remember !== false,
              files,
            }),
          ),
        describe: (answer) => ({ to, learning: !!answer?.learning }),
      })
      .then((done) => {
        if (!done) return;
        clearProof();
        fireMailFlags();
      });
  };

  if (flow.sent) return <ReplySent sent={flow.sent} onClose={flow.dismiss} />;

  if (!open)
    return (
      <ReplyClosed
        hasWork={hasWork}
        caseSource={!!letter.is_case_source}
        onStart={start}
        onInstruction={() => {
          setOpen(true);
          update({ instructionOpen: true });
        }}
      />
    );

  const manual = content.mode === 'manual' || !content.mode;
  const { proof } = proofreading;
  return (
    <div className={`reply-dock is-open${expanded ? ' is-expanded' : ''}`} data-reply-dock-open="">
      <header className="reply-head">
        <strong>{t('Ответ')}</strong>
        <span className="reply-subject">{letter.subject?.trim() || t('Без темы')}</span>
        <button type="button" className="btn btn-ghost" onClick={() => setExpanded(!expanded)}>
          {expanded ? t('Показать письмо') : t('Развернуть ответ')}
        </button>
        <button
          type="button"
          className="btn btn-ghost btn-icon"
          title={t('Свернуть (Esc)')}
          aria-label={t('Свернуть (Esc)')}
          disabled={busy}
          onClick={close}
        >
          <Icon name="close" size={15} />
        </button>
      </header>
      <ReplyRecipients
        letter={letter}
        content={content}
        recipients={recipients}
        disabled={busy || !draft.ready}
        update={update}
      />
      {halfTyped ? (
        <div className="reply-hint">
          {t('Нажмите Enter или выберите подсказку, чтобы добавить адресата.')}
        </div>
      ) : null}
      <ReplyPreparation
        content={content}
        preparing={assistant.preparing}
        hasWork={hasWork}
        onRegenerate={() => prepare('regenerate')}
      />
      <ReplyInstruction
        content={content}
        update={update}
        busy={busy}
        disabled={busy || !draft.ready}
        onPrepare={() => prepare('instruction')}
      />
      {assistant.triage && !manual ? <Triage triage={assistant.triage} /> : null}
      <Editor
        body={content.body}
        bodyHtml={content.bodyHtml}
        placeholder={
          assistant.preparing.busy ? 'Здесь появится подготовленный ответ' : 'Текст ответа'
        }
        disabled={busy || !draft.ready}
        autoFocus={startOpen}
        onChange={(value) => {
          clearProof();
          update(value);
        }}
      />
      <FilesField files={files} disabled={busy || !draft.ready} onChange={draft.setFiles} />
      <DraftStatus draft={draft} compact />
      {assistant.notice ? <Alert kind="warning">{t(assistant.notice)}</Alert> : null}
      {error ? <Alert kind="error">{error}</Alert> : null}
      {flow.error ? <Alert kind="error">{flow.error}</Alert> : null}
      {proof ? (
        <Proofread
          result={proof}
          onApply={() => {
            update({ body: proof.corrected ?? content.body, bodyHtml: null });
            clearProof();
          }}
        />
      ) : null}
      <ReplyActions
        content={content}
        update={update}
        busy={busy}
        checking={proofreading.checking}
        sending={flow.sending}
        canSend={canSend}
        onCheck={() => proofreading.check(content.body)}
        onSend={send}
      />
    </div>
  );
}
